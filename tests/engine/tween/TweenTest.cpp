/*
 * Drives single tweens through the shared engine and checks timing, loops, pausing, killing,
 * paths, rotation and faulty input. Most tests call the engine's update directly with a fixed
 * step, so 60 frames make one second and the expected values can be worked out by hand. The last
 * two go through a Runtime instead, where its frames move the tweens and its time scale and object
 * lifetime come into play.
 */
#include "engine/core/Runtime.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenEngine.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wh;

namespace {
constexpr double DT = 1.0 / 60.0;

// The tween's getter and setter hold a pointer to this Box, so it must neither move nor die while
// the tween runs.
struct Box {
    float v = 0;
    Tween To(float end, float d) {
        return Tween::Float([this] { return v; }, [this](float x) { v = x; }, end, d);
    }
};

void Step(int frames, double dt = DT) {
    for (int i = 0; i < frames; ++i) TweenEngine::Get().Update(dt, dt);
}
}  // namespace

TEST(Tween, LinearTimingAndAutoKill) {
    Box b;
    bool done = false;
    Tween t = b.To(10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    EXPECT_TRUE(t.IsPlaying());
    Step(30);
    EXPECT_NEAR(b.v, 5, 1e-3);
    EXPECT_FALSE(done);
    Step(30);
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive()) << "a finished tween is killed";
}

// Halfway from 4 to 10 is 7. Had the start been read at creation, when v was 0, the result would
// be 5.
TEST(Tween, StartValueIsReadWhenItStarts) {
    Box b;
    b.To(10, 1.0f).SetEase(Ease::Linear);
    b.v = 4;  // changed after creation, before the first update
    Step(30);
    EXPECT_NEAR(b.v, 7, 1e-3);
}

TEST(Tween, RelativeAddsToStart) {
    Box b{3};
    b.To(2, 0.5f).SetRelative();
    Step(40);
    EXPECT_FLOAT_EQ(b.v, 5);
}

// OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
TEST(Tween, DefaultEaseIsOutQuad) {
    Box b;
    b.To(1, 1.0f);
    Step(30);
    EXPECT_NEAR(b.v, 0.75f, 1e-3);
}

TEST(Tween, BadInputsComplete) {
    struct Case {
        float end, duration;
        float expected;
    };
    // A zero, negative or NaN duration jumps to the end value on the first update. An end that is
    // not finite completes as well but leaves v at its start of 1, so no NaN or infinity reaches
    // the target.
    const Case cases[] = {
        {5, 0, 5}, {5, -2, 5}, {5, std::nanf(""), 5}, {std::nanf(""), 1, 1}, {INFINITY, 1, 1},
    };
    for (const Case& c : cases) {
        Box b{1};
        bool done = false;
        b.To(c.end, c.duration).OnComplete([&] { done = true; });
        Step(1);
        EXPECT_TRUE(done) << c.end << " over " << c.duration;
        EXPECT_FLOAT_EQ(b.v, c.expected);
    }
}

TEST(Tween, LoopsRestartAndEndless) {
    Box b;
    int completes = 0;
    // The completion callback belongs to the whole tween, so three loops give one call.
    b.To(1, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completes; });
    Step(45);  // 0.75 s: second loop, halfway
    EXPECT_NEAR(b.v, 0.5f, 1e-3);
    Step(60);
    EXPECT_FLOAT_EQ(b.v, 1);
    EXPECT_EQ(completes, 1);

    Box e;
    Tween endless = e.To(1, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
    // Ten seconds are twenty full loops of 0.5 s, after which 15 more frames land halfway through
    // the next one.
    Step(600);
    EXPECT_TRUE(endless.IsActive());
    // Passing true counts the loops, which makes an endless tween infinitely long.
    EXPECT_TRUE(std::isinf(endless.Duration(true)));
    Step(15);
    EXPECT_NEAR(e.v, 0.5f, 1e-3);
}

TEST(Tween, YoyoComesBack) {
    Box b;
    b.To(1, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // At 0.75 s the second loop is halfway back from 1; at 1 s it is at the start again.
    Step(45);
    EXPECT_NEAR(b.v, 0.5f, 1e-3);
    Step(15);
    EXPECT_NEAR(b.v, 0, 1e-4);
}

TEST(Tween, PauseKillAndPlayAfterCompletion) {
    Box b;
    Tween t = b.To(1, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Step(30);
    t.Pause();
    Step(30);
    EXPECT_NEAR(b.v, 0.5f, 1e-3);
    t.Play();
    // With the 30 frames before the pause this makes 70, past the 60 the tween needs. The paused
    // frames do not count.
    Step(40);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive()) << "kept after completion";
    t.Play();
    Step(15);
    EXPECT_NEAR(b.v, 0.25f, 1e-3) << "Play after completion restarts from the start values";
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Step(10);
    EXPECT_NEAR(b.v, 0.25f, 1e-3);
    t.Play();  // a dead handle ignores calls
    EXPECT_FALSE(t.IsPlaying());
}

TEST(Tween, KillWithCompleteJumpsToEnd) {
    Box b;
    bool done = false;
    Tween t = b.To(8, 1.0f).OnComplete([&] { done = true; });
    Step(2);
    // The end value and the completion callback both come from the Kill call itself, as no update
    // runs before the checks.
    t.Kill(true);
    EXPECT_FLOAT_EQ(b.v, 8);
    EXPECT_TRUE(done);
}

TEST(Tween, CallbackMayKillItselfAndCreateTweens) {
    Box b, c;
    Tween t;
    // The handle is declared before it is assigned so that the callback can refer to it. The
    // callback runs during the engine's own pass over the tweens, so removing one and adding
    // another there must not upset that pass.
    t = b.To(1, 0.1f).OnUpdate([&] {
        t.Kill();
        c.To(5, 0.1f);
    });
    Step(20);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(c.v, 5);
}

TEST(Tween, PathAlongStraightPiecesAndClosedLoop) {
    Vec3 p{0, 0, 0};
    // The path starts from the current position, which makes two pieces of 10 units. Linear easing
    // spreads time over the length: 0.5 of 2 s is 5 units along x, and 1.5 s is 15 units, 5 up the
    // second piece.
    Tween::Path([&] { return p; }, [&](Vec3 v) { p = v; }, {{10, 0, 0}, {10, 10, 0}}, 2.0f)
        .SetEase(Ease::Linear);
    Step(30);  // a quarter of the 20-unit path
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_NEAR(p.y, 0, 1e-3);
    Step(60);  // three quarters
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(p.y, 5, 1e-3);

    Vec3 q{0, 0, 0};
    // Closing adds the side from the last point back to the start, for a square of 16 units in 96
    // frames. Half a loop is 8 units, which is the corner (4, 4).
    Tween::Path([&] { return q; }, [&](Vec3 v) { q = v; }, {{4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, 1.6f,
                true)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Step(96 + 48);  // one full loop and a half: the far corner
    EXPECT_NEAR(q.x, 4, 1e-3);
    EXPECT_NEAR(q.y, 4, 1e-3);
    Step(48);
    EXPECT_NEAR(q.Length(), 0, 1e-3) << "closed path is back at its start";
}

TEST(Tween, RelativeRotationBeyondAFullTurn) {
    Quat q{};
    Tween::Rotation([&] { return q; }, [&](Quat v) { q = v; }, {0, 0, 450}, 1.0f)
        .SetEase(Ease::Linear)
        .SetRelative();
    // A quaternion keeps no count of full turns, so angles are folded into -180 to 180 before
    // comparing. The halfway check shows that the tween travels the full 450 degrees: the short
    // way to the same end, 90, would read 45 there.
    auto deg = [&] { return std::remainder(q.ZDegrees(), 360.0f); };
    Step(30);
    EXPECT_NEAR(deg(), -135, 1e-2) << "225 degrees is -135";
    Step(30);
    EXPECT_NEAR(deg(), 90, 1e-2);
}

TEST(Tween, GrowsPastCapacityWithoutDropping) {
    auto& eng = TweenEngine::Get();
    // Room for 4 tweens is far below the 50 started next, so the engine has to grow while they are
    // being added.
    eng.SetUp(4, 1);
    // Sized once and never resized, so the addresses held by the tweens stay valid.
    std::vector<Box> boxes(50);
    for (auto& b : boxes) b.To(1, 0.5f);
    eng.SetUp(2, 2);  // set-up again while tweens run only adds room
    EXPECT_GE(eng.Capacity(), 50);
    EXPECT_EQ(eng.ActiveCount(), 50);
    Step(40);
    for (auto& b : boxes) EXPECT_FLOAT_EQ(b.v, 1);
    EXPECT_EQ(eng.ActiveCount(), 0);
}

TEST(TweenRuntime, RealTimeRunsUnderTimeScaleZero) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    TweenEngine::Get().Install(rt);
    rt.Start();
    Box scaled, real;
    scaled.To(1, 0.5f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on real time, so the zero time scale stops only the other
    // one.
    real.To(1, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    rt.SetTimeScale(0);
    // Fifteen frames bring a 0.5 s tween to half, so each Runtime frame counts as 1/60 s here.
    for (int i = 0; i < 15; ++i) rt.Frame();
    EXPECT_FLOAT_EQ(scaled.v, 0);
    EXPECT_NEAR(real.v, 0.5f, 1e-3);
}

TEST(TweenRuntime, SafeModeKillsTweenOfDestroyedObject) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    TweenEngine::Get().Install(rt);
    rt.Start();
    Object* o = Object::Create("mover");
    Tween t = TweenLocalPosition(o, {5, 0, 0}, 1.0f);
    rt.Frame();
    Object::Destroy(o);
    rt.Frame();  // the object's memory goes at the end of this frame
    rt.Frame();
    // Three frames are far too few for a 1 s tween to finish, so it can only have ended because
    // its object was destroyed.
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenEngine::Get().ActiveCount(), 0);
}
