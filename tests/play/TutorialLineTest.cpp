/*
 * Checks the tutorial line: a straight leg from the start to the end's height, an eased arc on to
 * the end, and a finger that repeats the trip. Show takes the two points and fills the line
 * renderer at once, so the shape can be read without running a frame, while the finger and the
 * scrolling texture need frames to move. The markers are optional, and only tests that call
 * AddMarkers have them. Tweens live in an engine shared by the whole process, so they have to be
 * cleared around each test.
 */
#include "engine/core/Runtime.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/TweenEngine.h"
#include "play/TutorialLine.h"

#include <gtest/gtest.h>

#include <memory>

namespace wordhook::test {
namespace {

void ExpectNear(wh::Vec3 a, wh::Vec3 b, const char* what, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class TutorialLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A run left by an earlier test would be counted by ActiveCount and could still try to
        // move its finger.
        wh::TweenEngine::Get().KillAll();
        rt = std::make_unique<wh::Runtime>();
        rt->RegisterScene("S", 0, [](wh::Scene&) {});
        wh::TweenEngine::Get().Install(*rt);
        rt->Start();
        rt->BeginBuild();  // fields are set before Awake, as authored ones are
        wh::Object* o = wh::Object::Create("tutorialLine");
        line = o->AddComponent<wh::LineRenderer>();
        tl = o->AddComponent<TutorialLine>();
        tl->lineRenderer = line->HandleAs<wh::LineRenderer>();
        rt->EndBuild();
    }
    void TearDown() override {
        // Tweens go before the runtime, since a finger's run refers to an object that the runtime
        // is about to destroy.
        wh::TweenEngine::Get().KillAll();
        rt.reset();
    }
    // Call this before Show, which places the markers and starts the finger's run.
    void AddMarkers() {
        finger = wh::Object::Create("finger");
        endMarker = wh::Object::Create("end");
        center = wh::Object::Create("center");
        tl->fingerObject = finger->GetHandle();
        tl->endPointObject = endMarker->GetHandle();
        tl->centerObject = center->GetHandle();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame();
    }
    std::unique_ptr<wh::Runtime> rt;
    wh::LineRenderer* line = nullptr;
    TutorialLine* tl = nullptr;
    wh::Object *finger = nullptr, *endMarker = nullptr, *center = nullptr;
};

TEST_F(TutorialLineTest, TheEaseRunsFromZeroThroughHalfToOne) {
    EXPECT_NEAR(TutorialLine::EaseInOutSin(0), 0, 1e-6);
    EXPECT_NEAR(TutorialLine::EaseInOutSin(0.5f), 0.5f, 1e-6);
    EXPECT_NEAR(TutorialLine::EaseInOutSin(1), 1, 1e-6);
    // A plain linear ease would pass the three checks above; this one tells the curves apart.
    EXPECT_LT(TutorialLine::EaseInOutSin(0.1f), 0.1f) << "slow out of the start";
}

TEST_F(TutorialLineTest, NothingIsDrawnBeforeShow) {
    line->SetPositions({{0, 0, 0}, {1, 1, 0}});
    // The two points are set before EndBuild, like authored ones. No frame runs afterwards, so
    // they must be cleared by the time the build ends.
    rt->BeginBuild();
    wh::Object* o = wh::Object::Create("other");
    auto* other = o->AddComponent<wh::LineRenderer>();
    other->SetPositions({{0, 0, 0}, {1, 1, 0}});
    o->AddComponent<TutorialLine>()->lineRenderer = other->HandleAs<wh::LineRenderer>();
    rt->EndBuild();
    EXPECT_TRUE(other->Positions().empty());
}

TEST_F(TutorialLineTest, TenSegmentsGiveTwelvePointsWithTheArcTopAboveTheMiddle) {
    tl->Show({0, 0, 0}, {4, 2, 0});
    const auto& p = line->Positions();
    // Start and corner come first, then ten arc steps, so p[1 + k] is at t = k / 10 and p[6] is at
    // t = 0.5. The leg from the corner (0, 2) to the end (4, 2) is 4 long, so its middle x = 2 is
    // raised by 2, to y = 4.
    ASSERT_EQ(p.size(), 12u);
    ExpectNear(p[0], {0, 0, 0}, "start");
    ExpectNear(p[1], {0, 2, 0}, "corner: above the start at the end's height");
    ExpectNear(p[6], {2, 4, 0}, "t = 0.5: halfway over, raised by half the leg's length");
    ExpectNear(p[11], {4, 2, 0}, "end");
    // The end point is left out of the loop because the arc has come back down to y = 2 there,
    // which isn't above 2.
    for (size_t i = 2; i < 11; ++i) {
        EXPECT_GT(p[i].x, p[i - 1].x) << "the arc moves on towards the end at step " << i;
        EXPECT_GT(p[i].y, 2) << "and bulges upwards at step " << i;
    }
    EXPECT_LT(p[2].x, 0.4f) << "eased: the first arc step covers less than a tenth";
}

TEST_F(TutorialLineTest, OneSegmentGivesStartCornerAndEnd) {
    // Zero and negative counts must behave like one segment: no arc points, just the straight way
    // from the corner to the end.
    for (int segments : {1, 0, -3}) {
        tl->segments = segments;
        tl->Show({1, -1, 0.5f}, {-3, 2, 0});
        const auto& p = line->Positions();
        ASSERT_EQ(p.size(), 3u) << segments << " segments";
        ExpectNear(p[0], {1, -1, 0.5f}, "start");
        ExpectNear(p[1], {1, 2, 0.5f}, "corner keeps the start's x and z");
        ExpectNear(p[2], {-3, 2, 0}, "end");
    }
}

TEST_F(TutorialLineTest, MarkersSitAtTheEndAndHalfwayUpTheFirstLeg) {
    AddMarkers();
    tl->Show({0, -2, 0}, {4, 2, 0});
    ExpectNear(endMarker->WorldPosition(), {4, 2, 0}, "end marker");
    // The first leg climbs from y = -2 to the end's height of 2 at x = 0, so its middle is the
    // origin.
    ExpectNear(center->WorldPosition(), {0, 0, 0}, "centre marker");
    ExpectNear(finger->WorldPosition(), {0, -2, 0}, "finger at the start");
}

TEST_F(TutorialLineTest, TheFingerRunsTheLineAndStartsAgainAtTheStart) {
    AddMarkers();
    tl->fingerMoveTime = 1;
    tl->Show({0, 0, 0}, {4, 2, 0});
    // A run of one second takes 60 frames. The checks fall at frame 30, at frame 59 just before
    // the end, and at frame 62, just after the restart.
    Frames(30);
    EXPECT_GT(finger->WorldPosition().y, 1) << "under way after half a run";
    Frames(29);  // one frame short of the end of the first run
    EXPECT_GT(finger->WorldPosition().x, 3.5f) << "near the end";
    Frames(3);  // a new run has begun
    EXPECT_NEAR(finger->WorldPosition().x, 0, 1e-4) << "back on the first, straight leg";
    EXPECT_LT(finger->WorldPosition().y, 1);
}

TEST_F(TutorialLineTest, ASecondShowReplacesTheLineAndTheFingersRun) {
    AddMarkers();
    tl->fingerMoveTime = 1;
    tl->Show({0, 0, 0}, {4, 2, 0});
    Frames(20);
    int running = wh::TweenEngine::Get().ActiveCount();
    tl->Show({10, 0, 0}, {12, 5, 0});
    // An equal count means one run stopped for the one that started; keeping the old one would
    // raise it.
    EXPECT_EQ(wh::TweenEngine::Get().ActiveCount(), running) << "the old run is stopped";
    ASSERT_EQ(line->Positions().size(), 12u);
    ExpectNear(line->Positions()[0], {10, 0, 0}, "new start");
    Frames(30);
    // The first line spans x from 0 to 4 and the second from 10 to 12, so any pull from the old
    // run would show as an x below 10.
    EXPECT_GE(finger->WorldPosition().x, 10) << "only the new run moves the finger";
    ExpectNear(endMarker->WorldPosition(), {12, 5, 0}, "end marker moved");
}

TEST_F(TutorialLineTest, TheTextureScrollsWithFrameTimeAndIsNeverWrapped) {
    tl->scrollSpeed = 1.5f;
    // Show isn't called here, so the scrolling doesn't depend on a line being drawn. At 60 frames
    // a second, 120 frames give 1.5 * 2 = 3, where a wrapped offset would read close to 0 or 1.
    Frames(120);  // 2 s
    wh::Vec2 off = line->GetMaterial().GetTextureOffset("_MainTex");
    EXPECT_NEAR(off.x, 3, 1e-3) << "1.5 units per second, past 1 without wrapping";
    EXPECT_EQ(off.y, 0);
}

}  // namespace
}  // namespace wordhook::test
