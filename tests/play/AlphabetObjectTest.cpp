// One letter piece: held and released modes, the pick-up test, the dead line, the release
// nudge, the saved pose, and the face's material.
#include "PlayFixture.h"

#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "skins/FontSkinData.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace wordhook;
using wordhook::test::PlayFixture;

namespace {

TEST_F(PlayFixture, ClickBoundaries) {
    AlphabetObject* a = Piece({0, 0});
    struct Case {
        float releasedAgo;
        wh::Vec2 press;
        bool click;
    };
    // The time limit is inclusive, 3.0 s passing and 3.01 s not, while the distance must be
    // strictly below 1. The diagonal presses show that the reach is a circle: (0.7, 0.7) is 0.990
    // away and accepted, (0.71, 0.71) is 1.004 away and refused, though both coordinates are below
    // 1.
    for (Case c :
         {Case{3.0f, {0.99f, 0}, true}, Case{3.01f, {0.99f, 0}, false}, Case{0, {1.0f, 0}, false},
          Case{0, {0.7f, 0.7f}, true}, Case{0, {0.71f, 0.71f}, false}}) {
        // The clock is set by hand, so no frames have to pass to reach each limit.
        a->releaseCount = c.releasedAgo;
        EXPECT_EQ(a->IsClick(a->body->Position() + c.press), c.click)
            << c.releasedAgo << " s, press at " << c.press.x << "," << c.press.y;
    }
    // Initialize puts the piece back into held mode. With the clock at 0 and the press at its
    // centre, both limits are met, so only the held state can refuse the click.
    a->Initialize();
    a->releaseCount = 0;
    EXPECT_FALSE(a->IsClick(a->body->Position())) << "a held piece is never picked up again";
}

TEST_F(PlayFixture, DeadLineFailsOnlyReleasedPiecesStrictlyBelow) {
    // This piece stays far below the line for the whole test, so the later check on the line
    // itself also depends on held pieces being passed over.
    AlphabetObject* held = Piece({0, -50}, true);
    rt->Frame();
    EXPECT_FALSE(gm->isFailed) << "a held piece never fails";
    AlphabetObject* a = Piece({0, AlphabetObject::DEAD_LINE});
    a->body->SetGravityScale(0);  // stay exactly where put
    rt->Frame();
    EXPECT_FALSE(gm->isFailed) << "exactly on the line";
    // Gravity is still off, so the frame judges the piece at the height given here.
    a->body->SetPosition({0, -8.01f});
    rt->Frame();
    EXPECT_TRUE(gm->isFailed);
    (void)held;
}

TEST_F(PlayFixture, ReleaseNudgesOncePerOverlappedCollider) {
    struct Case {
        std::vector<wh::Vec2> others;
        wh::Vec2 expected;
    };
    // Each overlapped block pushes the piece 0.001 away from the block's own origin. A block below
    // gives (0, 0.001). One below and one to the left give (0.001, 0.001), the sum of two full
    // nudges, rather than a single 0.001 along the diagonal.
    for (Case c : {Case{{}, {0, 0}}, Case{{{0, -0.9f}}, {0, 0.001f}},
                   Case{{{0, -0.9f}, {-0.9f, 0}}, {0.001f, 0.001f}}}) {
        std::vector<wh::Object*> made;
        for (auto p : c.others) {
            wh::Object* o = wh::Object::Create("block");
            o->SetLocalPosition({p, 0});
            o->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
            made.push_back(o);
        }
        AlphabetObject* a = Piece({0, 0}, true);
        a->Release();
        EXPECT_NEAR(a->body->Position().x, c.expected.x, 1e-5) << c.others.size() << " overlaps";
        EXPECT_NEAR(a->body->Position().y, c.expected.y, 1e-5) << c.others.size() << " overlaps";
        a->releaseCount = 1.5f;
        a->Release();  // already released: no nudge, the clock keeps running
        EXPECT_NEAR(a->body->Position().y, c.expected.y, 1e-6);
        // The second Release must leave the clock at 1.5: a reset to zero would give the player a
        // fresh three seconds in which to pick the piece up.
        EXPECT_EQ(a->releaseCount, 1.5f);
        wh::Object::Destroy(a->GetObject());
        for (auto* o : made) wh::Object::Destroy(o);
        // Empties the manager's list before the frame that frees this piece, so the next case does
        // not start with a destroyed one in it.
        gm->alphabetObjects.clear();
        rt->Frame();
    }
}

TEST_F(PlayFixture, HeldAndReleasedBodies) {
    AlphabetObject* a = Piece({0, 0}, true);
    wh::Rigidbody2D* b = a->body;
    EXPECT_EQ(b->GravityScale(), 0);
    EXPECT_EQ(b->Mass(), wh::Rigidbody2D::MIN_MASS);
    EXPECT_TRUE(b->FreezeRotation());
    EXPECT_EQ(b->GetCollisionDetection(), wh::CollisionDetection::Continuous);
    EXPECT_EQ(b->Material(), a->movingMaterial);
    // Move handles its two parts differently: the angle is applied inside the call, while the
    // position becomes a pending move that the physics step carries out.
    a->Move({1, 0}, 30);
    EXPECT_FLOAT_EQ(a->angle, 30);
    EXPECT_NEAR(b->Rotation(), 30, 1e-4) << "turned at once";
    EXPECT_TRUE(b->HasPendingMove()) << "moved by the next step, not teleported";
    rt->Frame();
    // One unit fits within a single step, so one frame is enough to arrive; the ten units in the
    // next test need several.
    EXPECT_NEAR(b->Position().x, 1, 1e-3);
    a->Release();
    EXPECT_EQ(b->GravityScale(), 1);
    EXPECT_EQ(b->Mass(), 1);
    EXPECT_FALSE(b->FreezeRotation());
    EXPECT_FALSE(b->HasMaterial()) << "back to the default material";
    EXPECT_EQ(b->GetCollisionDetection(), wh::CollisionDetection::Continuous);
}

TEST_F(PlayFixture, ALongMoveStillUnderWayIsDroppedOnRelease) {
    // Ten units is five steps' worth of kinematic move: let go at once, the piece must fall
    // from where it was let go rather than slide on towards the finger's last target.
    struct Case {
        const char* name;
        int heldFrames;  // frames the move runs before the release
    };
    for (Case c : {Case{"released before any step", 0}, Case{"released two steps in", 2}}) {
        AlphabetObject* a = Piece({0, 0}, true);
        wh::Rigidbody2D* b = a->body;
        a->Move({10, 0}, 0);
        for (int i = 0; i < c.heldFrames; ++i) rt->Frame();
        ASSERT_LT(b->Position().x, 9.0f) << c.name << ": still on its way";
        // Copied before Release, so the drift and the drop are both measured from the point of
        // letting go.
        const wh::Vec2 from = b->Position();
        a->Release();
        EXPECT_FALSE(b->HasPendingMove()) << c.name;
        for (int i = 0; i < 30; ++i) rt->Frame();  // half a second
        EXPECT_NEAR(b->Position().x, from.x, 1e-3) << c.name << ": no sideways slide";
        // Half a second of free fall from rest drops it g t^2 / 2, about 1.2 units.
        EXPECT_LT(b->Position().y, from.y - 1.0f) << c.name << ": falls under gravity";
        // Bounds the drop from the other side: a piece let go with downward speed of its own would
        // fall further than free fall from rest allows.
        EXPECT_GT(b->Position().y, from.y - 1.5f) << c.name;
        wh::Object::Destroy(a->GetObject());
        rt->Frame();
    }
}

TEST_F(PlayFixture, ReplayPoseSavedOnlyWhileHangingAndDroppedOnPickUp) {
    Hook({0, 0});
    AlphabetObject* a = Piece({0, 0.6f});
    EXPECT_FALSE(a->LoadReplayData()) << "nothing saved yet";
    Check();
    ASSERT_TRUE(a->replayData.isSaved);
    wh::Vec2 saved = a->replayData.position;
    // Both the pose and the velocity are disturbed, so the load has to restore the first and clear
    // the second.
    a->body->SetPosition({3, 3});
    a->body->SetVelocity({1, 1});
    EXPECT_TRUE(a->LoadReplayData());
    EXPECT_NEAR(a->body->Position().x, saved.x, 1e-5);
    EXPECT_NEAR(a->body->Position().y, saved.y, 1e-5);
    EXPECT_EQ(a->body->Velocity(), (wh::Vec2{0, 0}));
    // Asleep and without speed, the piece stays in the restored pose until something wakes it.
    EXPECT_TRUE(a->body->IsSleeping());
    a->Initialize();
    EXPECT_FALSE(a->replayData.isSaved) << "a piece picked up again drops its pose";
}

TEST_F(PlayFixture, FacePaintAndDecalScroll) {
    wh::MeshRenderer* face = nullptr;
    auto* a = FacedPiece(face);
    a->id = "E";
    a->color = {0.2f, 0.3f, 0.4f, 1};
    FontSkinData skin, decal;
    skin.tiling = {2, 3};
    skin.alphabetColors = {{"AEIOU", {1, 0, 0, 1}}};
    decal.tiling = {4, 5};
    decal.value = 0.6f;
    decal.move = {0.5f, -0.25f};
    decal.defaultColor = AlphabetColor{"", {0, 1, 0, 1}};
    a->SetColorAndDecal("E", skin, decal);
    wh::Material& m = face->GetMaterial();
    EXPECT_EQ(m.MainColor(), (wh::Color{1, 0, 0, 1}));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), (wh::Vec2{2, 3}));
    EXPECT_EQ(m.GetTextureScale("_DecalTex"), (wh::Vec2{4, 5}));
    EXPECT_EQ(m.GetColor("_DecalColor"), (wh::Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(m.GetFloat("_Decal"), 0.6f);
    a->Initialize();
    for (int i = 0; i < 120; ++i) rt->Frame();  // two seconds held, then released: it never stops
    a->Release();
    for (int i = 0; i < 120; ++i) rt->Frame();
    EXPECT_NEAR(m.GetTextureOffset("_DecalTex").x, 2.0, 1e-3) << "never wrapped";
    EXPECT_NEAR(m.GetTextureOffset("_DecalTex").y, -1.0, 1e-3);
}

}  // namespace

namespace {

// A still decal is written once, not every frame; a front renderer given later (a new face)
// still gets the offset the decal has.
TEST_F(PlayFixture, AStillDecalReachesANewFaceToo) {
    wh::MeshRenderer* face = nullptr;
    auto* a = FacedPiece(face);
    a->decalOffset = {0.25f, 0.5f};
    a->Initialize();
    rt->Frame();
    EXPECT_EQ(face->GetMaterial().GetTextureOffset("_DecalTex"), (wh::Vec2{0.25f, 0.5f}));
    auto* other = wh::Object::Create("Other", a->GetObject())->AddComponent<wh::MeshRenderer>();
    other->SetSharedMaterial(wh::Material::Create(wh::ShaderKind::Letter));
    a->frontRenderer = other->HandleAs<wh::MeshRenderer>();
    rt->Frame();
    EXPECT_EQ(other->GetMaterial().GetTextureOffset("_DecalTex"), (wh::Vec2{0.25f, 0.5f}));
}

}  // namespace

namespace {

// The squash is the look's, never the body's: the face (a child) flattens and widens at once,
// swings past round, and is exactly round again after SQUASH_SECONDS; it never goes past the
// amount it started with. Amounts past the most are held to it; a bad amount does nothing.
TEST_F(PlayFixture, ASquashFlattensTheFaceAtOnceAndSettlesRound) {
    struct Case {
        float amount, shown;
    };
    for (Case c : {Case{0.06f, 0.06f}, Case{1.0f, AlphabetObject::SQUASH_LANDING_MOST},
                   Case{-0.1f, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.amount);
        wh::MeshRenderer* face = nullptr;
        AlphabetObject* a = FacedPiece(face);
        a->Squash(c.amount);
        EXPECT_FLOAT_EQ(a->SquashNow(), c.shown);
        EXPECT_FLOAT_EQ(face->GetObject()->LocalScale().x, 1 + c.shown);
        EXPECT_FLOAT_EQ(face->GetObject()->LocalScale().y, 1 - c.shown);
        EXPECT_EQ(a->GetObject()->LocalScale(), (wh::Vec3{1, 1, 1})) << "the body keeps its size";
        bool swung = false;
        for (int i = 0; i < int(AlphabetObject::SQUASH_SECONDS * 60) + 1; ++i) {
            rt->Frame();
            EXPECT_LE(std::abs(a->SquashNow()), c.shown + 1e-6f);
            swung |= a->SquashNow() < 0;
        }
        EXPECT_EQ(swung, c.shown > 0) << "past round to a little tall on the way back";
        EXPECT_EQ(a->SquashNow(), 0);
        EXPECT_EQ(face->GetObject()->LocalScale(), (wh::Vec3{1, 1, 1}));
    }
}

// A released letter squashes when it first lands, by the landing's speed, and settles; resting
// on the floor after that, it is not squashed again.
TEST_F(PlayFixture, ALetterSquashesWhenItFirstLands) {
    wh::Object* floor = wh::Object::Create("floor");
    floor->SetLocalPosition({0, -2, 0});
    floor->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({10, 1})}});
    wh::MeshRenderer* face = nullptr;
    AlphabetObject* a = FacedPiece(face);
    a->GetObject()->AddComponent<wh::Collider2D>(wh::ColliderDef{{wh::Shape2D::Box({1, 1})}});
    a->body->SetPosition({0, 2});
    a->Initialize();
    a->Release();
    int first = -1;
    float most = 0;
    for (int i = 0; i < 120; ++i) {
        rt->Frame();
        if (first < 0 && a->SquashNow() != 0) first = i;
        if (first < 0 || i <= first + int(AlphabetObject::SQUASH_SECONDS * 60)) {
            most = std::max(most, a->SquashNow());
            continue;
        }
        EXPECT_EQ(a->SquashNow(), 0) << "frame " << i << ": squashed again while resting";
    }
    ASSERT_GE(first, 0) << "no squash at the landing";
    EXPECT_GT(first, 20) << "not before it met the floor";
    EXPECT_GT(most, 0.02f) << "a fall of three units lands hard enough to show";
    EXPECT_LE(most, AlphabetObject::SQUASH_LANDING_MOST);
}

// Far below the dead line a fallen letter stops falling: it is put away, inactive, for the
// continue or the retry to decide; just below the dead line it still falls.
TEST_F(PlayFixture, AFallenLetterIsPutAwayFarBelowTheDeadLine) {
    AlphabetObject* near = Piece({0, AlphabetObject::DEAD_LINE - 1});
    AlphabetObject* far = Piece({3, AlphabetObject::PUT_AWAY_LINE - 0.01f});
    rt->Frame();
    EXPECT_TRUE(gm->isFailed);
    EXPECT_TRUE(near->GetObject()->ActiveSelf());
    EXPECT_FALSE(far->GetObject()->ActiveSelf());
    float y = far->body->Position().y;
    for (int i = 0; i < 30; ++i) rt->Frame();
    EXPECT_EQ(far->body->Position().y, y) << "no longer falling";
    EXPECT_LT(near->body->Position().y, AlphabetObject::DEAD_LINE - 1) << "still falling";
}

}  // namespace
