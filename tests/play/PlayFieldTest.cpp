// A play field on its own: a runtime with a physics world and an empty scene, no play scene and
// no controller. A stage's structure is built, letters are let go at chosen poses, the field
// steps the game's fixed step until they rest, and the hanging check says which hang; on a
// shipped stage with the font's letters, and on a small shelf with box letters.
#include "tests/play/FieldFixture.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "play/AlphabetObject.h"
#include "play/FontSetData.h"
#include "play/HookObject.h"
#include "play/PlayField.h"
#include "progress/StageListData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace wordhook;

namespace {

struct LetterSpec {
    const char* letter;  ///< the font's letter; "box" for the fixture's unit box
    wh::Vec2 pos;
    float angle = 0;
};
struct FieldCase {
    const char* name;
    int stage;  ///< a shipped stage, or -1 for the fixture's shelf
    std::vector<LetterSpec> letters;
    std::vector<bool> hangs;  ///< per letter, after settling
    bool fell = false;        ///< a letter ended below the dead line
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture's structure: a shelf 3 units wide whose top is at y 0. Its letter: a unit box.
void RegisterShelf(wh::Runtime& rt) {
    rt.RegisterTemplate("test_shelf", [](wh::Object* parent) {
        wh::Object* o = wh::Object::Create("test_shelf", parent);
        o->SetLocalPosition({0, -0.15f, 0});
        o->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({3, 0.3f})}});
        o->AddComponent<HookObject>()->SetComponents();
        return o;
    });
    rt.RegisterTemplate("test_box", [](wh::Object* parent) {
        wh::Object* o = wh::Object::Create("test_box", parent);
        o->AddComponent<wh::Rigidbody2D>();
        o->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
        o->AddComponent<AlphabetObject>()->id = "A";
        return o;
    });
}

class FieldTest : public test::FieldFixture {
  protected:
    void RegisterMore(wh::Runtime& runtime) override { RegisterShelf(runtime); }
    // The letter's template: the font's, or the fixture's box.
    std::string Template(const char* letter) const {
        if (std::string(letter) == "box") return "test_box";
        const FontSetData::Entry* e = letters->Find(letter);
        return e ? e->templateName : "";
    }
};

class Filled : public FieldTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Filled, SettlesAndMarksExactlyTheLettersThatHang) {
    const FieldCase& c = GetParam();
    PlayField field;
    if (c.stage >= 0)
        ASSERT_NE(field.BuildStage(*catalogue, c.stage), nullptr);
    else
        ASSERT_TRUE(field.BuildStructure("test_shelf"));
    ASSERT_FALSE(field.hookObjects.empty()) << "the structure's hooks are the field's";
    std::vector<AlphabetObject*> pieces;
    for (const LetterSpec& l : c.letters) {
        AlphabetObject* a = field.AddLetter(Template(l.letter), l.pos, l.angle);
        ASSERT_NE(a, nullptr) << l.letter;
        EXPECT_NEAR(a->body->Rotation(), l.angle, 1e-3) << l.letter << " is let go turned";
        pieces.push_back(a);
    }
    EXPECT_TRUE(field.isRequiredCheck) << "letting go asks for a check";
    PlayField::Settled s = field.Settle();
    EXPECT_EQ(s.fell, c.fell);
    EXPECT_EQ(s.atRest, !c.fell) << "after " << s.frames << " frames";
    EXPECT_GT(s.frames, 0);
    HangingCheck::Result r = field.Check();
    std::vector<AlphabetObject*> expected;
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->IsTouchingHook(), c.hangs[i])
            << c.letters[i].letter << " at y " << pieces[i]->body->Position().y;
        if (c.hangs[i]) expected.push_back(pieces[i]);
    }
    EXPECT_EQ(field.HangingPieces(), expected);
    EXPECT_EQ(r.marked, int(expected.size()));
    EXPECT_EQ(field.isCheckClear, expected.size() == pieces.size());
}

// Stage 1 is "SUN" on a 3.2-unit bar whose top is at y 3.75.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filled,
    ::testing::Values(
        FieldCase{"SunSideBySideOnTheBarOfStage1",
                  1,
                  {{"S", {-1.1f, 4.6f}}, {"U", {0, 4.6f}}, {"N", {1.1f, 4.6f}}},
                  {true, true, true}},
        FieldCase{"ALetterLetGoBesideTheBarFalls",
                  1,
                  {{"U", {0, 4.6f}}, {"N", {3.5f, 0}}},
                  {true, false},
                  true},
        FieldCase{"ATurnedLetterOnTheBar", 1, {{"N", {0, 4.6f}, 90}}, {true}},
        FieldCase{"ABoxOnTheShelf", -1, {{"box", {0, 1}}}, {true}},
        FieldCase{
            "ABoxStackedOnAnother", -1, {{"box", {0, 0.6f}}, {"box", {0, 1.7f}}}, {true, true}},
        FieldCase{"ABoxBesideTheShelfFalls", -1, {{"box", {3, 1}}}, {false}, true},
        FieldCase{"ABoxLetGoOnItsCornerTipsOverAndStays", -1, {{"box", {0.3f, 1.2f}, 45}}, {true}}),
    [](const auto& info) { return std::string(info.param.name); });

// A held letter led straight up from the tray catches under the seat of stage 4's swing; the
// finger goes on round one end of the seat and back over it, and lets go there. The letter
// slides along the seat's underside and round its end after the finger instead of sticking
// under it, and hangs on the seat.
struct RoundCase {
    const char* name;
    const char* letter;
    float fromX;  ///< the finger's x going up from the tray
    float endX;   ///< beyond the seat's end the finger goes round (±3.4)
    float dropX;  ///< over the seat, where it lets go
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldRound : public FieldTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(HeldRound, ACaughtLetterFollowsTheFingerRoundTheSeatAndHangs) {
    const RoundCase& c = GetParam();
    PlayField field;
    ASSERT_NE(field.BuildStage(*catalogue, 4), nullptr);
    AlphabetObject* piece = field.AddPiece(Template(c.letter), {c.fromX, -4.4f});
    ASSERT_NE(piece, nullptr);
    // The finger's way, one point per frame, as the controller moves a held letter.
    auto lead = [&](wh::Vec2 from, wh::Vec2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            piece->Move(from + (to - from) * (float(i) / float(frames)), 0);
            field.Step();
        }
    };
    lead({c.fromX, -4.4f}, {c.fromX, 5.2f}, 30);
    ASSERT_LT(piece->body->Position().y, 3.15f) << "caught under the seat (its bottom at 3.15)";
    lead({c.fromX, 5.2f}, {c.endX, 5.6f}, 30);
    lead({c.endX, 5.6f}, {c.dropX, 4.9f}, 30);
    EXPECT_GT(piece->body->Position().y, 4.25f) << "over the seat when let go";
    piece->Release();
    field.RequireCheck();
    PlayField::Settled s = field.Settle();
    EXPECT_FALSE(s.fell);
    field.Check();
    EXPECT_TRUE(piece->IsTouchingHook())
        << "at " << piece->body->Position().x << ", " << piece->body->Position().y;
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldRound,
                         ::testing::Values(RoundCase{"MRoundTheLeftEnd", "M", -1.9f, -3.4f, -1.5f},
                                           RoundCase{"ARoundTheLeftEnd", "A", 0, -3.4f, -0.8f},
                                           RoundCase{"ARoundTheRightEnd", "A", 0, 3.4f, 0.8f},
                                           RoundCase{"PRoundTheRightEnd", "P", 1.9f, 3.4f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldTest, ALetterBelowTheDeadLineIsPassedOnToTheFieldsController) {
    PlayField field;
    int failed = 0;
    field.listeners.failed = [&] { ++failed; };
    ASSERT_TRUE(field.BuildStructure("test_shelf"));
    field.AddLetter("test_box", {3, 1});
    PlayField::Settled s = field.Settle();
    ASSERT_TRUE(s.fell);
    EXPECT_EQ(failed, 1) << "the letter reports in the frame its step took it across the line";
    field.Step(2);
    EXPECT_EQ(failed, 3) << "and in every frame it stays below";
}

TEST_F(FieldTest, TheNewestFieldIsTheLiveOneUntilItGoes) {
    PlayField first;
    EXPECT_EQ(PlayField::Live(), &first);
    {
        PlayField second;
        EXPECT_EQ(PlayField::Live(), &second);
        PlayField::RequireCheck();
        EXPECT_TRUE(second.isRequiredCheck);
        EXPECT_FALSE(first.isRequiredCheck) << "the services work on the live field only";
    }
    EXPECT_EQ(PlayField::Live(), nullptr);
    PlayField::RequireCheck();  // no live field: dropped
    EXPECT_FALSE(first.isRequiredCheck);
}

TEST_F(FieldTest, AnUnknownStageOrTemplateBuildsNothing) {
    PlayField field;
    EXPECT_EQ(field.BuildStage(*catalogue, catalogue->StageCount()), nullptr);
    EXPECT_FALSE(field.BuildStructure("no_such_hook"));
    EXPECT_TRUE(field.hookObjects.empty());
    EXPECT_EQ(field.AddLetter("no_such_letter", {0, 0}), nullptr);
    EXPECT_EQ(field.AddLetter("test_shelf", {0, 0}), nullptr) << "a hook makes no letter";
    EXPECT_TRUE(field.alphabetObjects.empty());
}

}  // namespace
