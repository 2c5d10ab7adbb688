// The play scene's templates: letters from the font, hook structures (the tests' own) coloured
// by the skin, and the star that lights up under a hanging letter.
#include "PlayFixture.h"
#include "tests/support/ContentFixture.h"

#include "engine/core/JsonReader.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "play/FontSetData.h"
#include "play/ShapeTemplate.h"
#include "play/StageTemplates.h"
#include "play/StarObject.h"
#include "skins/SkinData.h"

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

const std::string CONTENT = whtest::FIXTURE_CONTENT;

TEST_F(PlayFixture, EveryLetterOfTheAlphabetAndTheThemesGetsATemplate) {
    // The themes overlap on purpose: "ÉÉ-1 Z" repeats É, " café " reaches the same É through
    // upper-casing, and under Turkish rules "ıi" gives I, which A–Z already holds, and İ. Only É
    // and İ are new, so 26 + 2 = 28 entries.
    const FontSetData& set = RegisterLetterTemplates(*rt, {"ÉÉ-1 Z", " café ", "ıi"}, "tr");
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_NE(set.Find(std::string(1, c)), nullptr) << c;
    EXPECT_NE(set.Find("É"), nullptr) << "letters the themes use, upper-cased";
    EXPECT_EQ(set.Find("é"), nullptr) << "the play scene shows no lower-case letter";
    EXPECT_NE(set.Find("İ"), nullptr) << "the device language's upper case";
    for (const char* none : {"-", "1", " ", "ı", "i"}) EXPECT_EQ(set.Find(none), nullptr) << none;
    // Find would succeed even if É had been registered twice, so the entries themselves are
    // counted to show that repeats were merged.
    EXPECT_EQ(std::count_if(set.alphabetTemplates.begin(), set.alphabetTemplates.end(),
                            [](auto& e) { return e.id == "É"; }),
              1);
    EXPECT_EQ(set.alphabetTemplates.size(), 28u) << "A–Z, É and İ";
    wh::Object* q = rt->Instantiate(set.Find("Q")->templateName);
    auto* a = q->GetComponent<AlphabetObject>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Id(), "Q");
    EXPECT_EQ(a->body, q->GetComponent<wh::Rigidbody2D>()) << "found on itself when created";
    EXPECT_TRUE(a->frontRenderer && a->otherRenderer);
    auto* collider = q->GetComponent<wh::Collider2D>();
    EXPECT_GT(collider->ShapeCount(), 1) << "a letter is several convex pieces";
    EXPECT_LE(collider->ShapeCount(), 24);
}

// A theme's panels: its characters as shown (trimmed, upper-cased in the device language) that
// have a letter template; spaces and punctuation get none.
TEST_F(PlayFixture, ThePanelLettersAreTheThemesLettersAsShown) {
    using V = std::vector<std::string>;
    // The language is given per case because the same theme can give different panels: "kiwi"
    // appears twice below, once with each kind of i.
    struct Case {
        const char* theme;
        const char* language;
        V expected;
    };
    // Order and repeats are kept, since each character shown needs its own panel. "Café-au-lait!"
    // has 13 characters and gives 10 panels, losing two hyphens and the exclamation mark; "123 ?"
    // gives an empty list rather than an error.
    const Case cases[] = {
        {"CAT", "", {"C", "A", "T"}},
        {" ice cream ", "", {"I", "C", "E", "C", "R", "E", "A", "M"}},
        {"Café-au-lait!", "", {"C", "A", "F", "É", "A", "U", "L", "A", "I", "T"}},
        {"kiwi", "tr_TR.UTF-8", {"K", "İ", "W", "İ"}},
        {"kiwi", "", {"K", "I", "W", "I"}},
        {"ılık", "tr", {"I", "L", "I", "K"}},
        {"123 ?", "", {}},
    };
    // One set serves all the cases, so it must hold each letter any of them expects. Registering
    // in Turkish adds İ from "kiwi", and É comes from "Café-au-lait!"; without those templates
    // PanelLetters would drop the letters.
    const FontSetData& set =
        RegisterLetterTemplates(*rt, {"Café-au-lait!", "kiwi", "ılık"}, "tr_TR.UTF-8");
    for (const Case& c : cases)
        EXPECT_EQ(set.PanelLetters(c.theme, c.language), c.expected) << c.theme;
}

TEST_F(PlayFixture, HookTemplatesBuildAndTakeTheSkinsColour) {
    ASSERT_TRUE(RegisterStageTemplates(*rt, CONTENT));
    wh::ContentErrors errors;
    // Loaded from the same folder as the registered templates, so each id here can be instantiated
    // by name.
    const auto hooks = LoadShapeTemplates(CONTENT, ShapeTemplate::Kind::Hook, errors);
    // Stops the test when the list is short; with an empty list the loop below would pass without
    // checking anything.
    ASSERT_GE(hooks.size(), 2u) << "the fixture's bar and peg";
    for (const ShapeTemplate& t : hooks) {
        const char* id = t.id.c_str();
        wh::Object* o = rt->Instantiate(id);
        ASSERT_NE(o, nullptr) << id;
        auto* hook = o->GetComponent<HookObject>();
        ASSERT_NE(hook, nullptr) << id;
        EXPECT_FALSE(hook->colliders.empty()) << id;
        EXPECT_FALSE(hook->meshRenderers.empty()) << id;
        SkinData skin;
        skin.hookColor = {0.1f, 0.2f, 0.9f, 1};
        hook->SetSkin(skin);
        for (auto& r : hook->meshRenderers)
            EXPECT_EQ(r->GetMaterial().MainColor(), skin.hookColor) << id;
    }
    wh::Object* bar = rt->Instantiate("hook_bar");
    EXPECT_EQ(bar->GetComponent<HookObject>()->Tutorial(), HookObject::TutorialPos::Below);
}

// Takes one letter through held, released and hanging, checking the star's material at each stage.
// The star and the letter share the point (0, 1.55), so they overlap throughout and only the
// letter's state can change the result.
TEST_F(PlayFixture, StarLightsOnlyUnderAHangingPiece) {
    ASSERT_TRUE(RegisterStageTemplates(*rt, CONTENT));
    HookObject* hook = Hook({0, 0});
    (void)hook;
    wh::Object* starObj = rt->Instantiate("star_center");
    starObj->SetLocalPosition({0, 1.55f, 0});
    rt->Frame();  // Start: default look
    auto* star = starObj->GetComponent<StarObject>();
    // Reads the renderer anew on each call, so a material swapped in by a later frame is seen.
    // Shared materials are compared, which tells which of the star's two is in use.
    auto shown = [&] { return star->meshRenderer->SharedMaterial(); };
    EXPECT_EQ(shown(), star->defaultMaterial);

    AlphabetObject* held = Piece({0, 1.55f}, true);
    Check();
    rt->Frame();
    EXPECT_EQ(shown(), star->defaultMaterial) << "a held piece over the star";

    held->Release();
    // Without gravity the released letter stays at the star's height during the next frames
    // instead of falling away before the check.
    held->body->SetGravityScale(0);
    rt->Frame();
    EXPECT_EQ(shown(), star->defaultMaterial) << "released but not hanging, and not yet checked";
    Piece({0, 0.6f})->body->SetGravityScale(0);  // the link down to the hook
    // Hanging passes from piece to piece: the hook at 0 holds the piece at 0.6, which holds the
    // letter at 1.55. The check has to come before the frame, which gives the star its chance to
    // change material.
    Check();
    rt->Frame();
    EXPECT_TRUE(star->CheckOverlap());
    EXPECT_EQ(shown(), star->emissionMaterial);
}

TEST_F(PlayFixture, StarSpinsAtItsSpeedWhateverTheFrameRate) {
    ASSERT_TRUE(RegisterStageTemplates(*rt, CONTENT));
    wh::Object* starObj = rt->Instantiate("star_center");
    auto* star = starObj->GetComponent<StarObject>();
    for (int i = 0; i < 60; ++i) rt->Frame();
    wh::Quat q = star->starTransform->LocalRotation();
    // A turn by t about the y axis has y = sin(t/2) and w = cos(t/2), so twice their arctangent
    // gives t back. For example y = w = 0.707 gives 2 × 45 = 90 degrees.
    float deg = 2 * std::atan2(q.y, q.w) * wh::RAD2DEG;
    EXPECT_NEAR(deg, star->rotateSpeed, 0.6) << "one second at the star's speed";
}

}  // namespace
