// The frame order, deferred destroys and handle liveness, hierarchy changes during walks.
#include "tests/support/CountingComponent.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace wh {
// An empty body is enough, but the type has to be complete because the frame test builds a
// `Collision2D{}` to hand to the probe.
struct Collision2D {};  // the physics layer's notice; the core only passes it on
}  // namespace wh

using namespace wh;
using whtest::Journal;

namespace {

bool g_collisionSeenInUpdate = false;  // outlives the probe, which the scene load destroys

// Records when `Update` and the coroutine run within a frame, and carries a collision notice from
// the fixed step to the next `Update`.
struct Probe : Component {
    bool sawCollision = false;
    void Update() override {
        Journal().push_back("update");
        // The test delivers its only notice inside the measured frame, so this turns true only if
        // the fixed step ran before `Update` there.
        if (sawCollision) g_collisionSeenInUpdate = true;
    }
    void OnCollisionEnter2D(const Collision2D&) override { sawCollision = true; }
    // Never finishes: it writes one entry, then waits for the next frame, so a whole frame adds
    // exactly one "coroutine".
    Task Body() {
        for (;;) {
            Journal().push_back("coroutine");
            co_await NextFrame();
        }
    }
};

// Each step of the frame gets something that writes its own word, then one frame runs and the
// journal must match the full list. A step that is skipped, doubled or moved changes the list.
TEST(Frame, StepsRunInTheDocumentedOrder) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    // Writes from the builder itself, so the entry marks when the scene is really built, not when
    // the load was asked for.
    rt.RegisterScene("T", 1, [](Scene&) { Journal().push_back("scene-built"); });
    rt.Start();
    Probe* p = Object::Create("p")->AddComponent<Probe>();
    rt.Frame();  // Start runs; from now on every step is visible
    p->StartCoroutine(p->Body());
    Object* doomed = Object::Create("doomed");
    struct Dying : Component {
        void OnDestroy() override { Journal().push_back("destroyed"); }
    };
    doomed->AddComponent<Dying>();
    rt.AddPhaseHook(FramePhase::Input, [](double) { Journal().push_back("input"); });
    // Uses `p` as a raw pointer, which holds because the load of "T" that destroys the probe comes
    // after every other step of the frame.
    rt.AddPhaseHook(FramePhase::FixedStep, [p](double) {
        Journal().push_back("physics");
        p->OnCollisionEnter2D(Collision2D{});
    });
    rt.AddPhaseHook(FramePhase::Tween, [](double) { Journal().push_back("tween"); });
    rt.AddPhaseHook(FramePhase::Render, [](double) { Journal().push_back("render"); });
    rt.Post([] { Journal().push_back("queue"); });
    rt.AddTimer(0, [] { Journal().push_back("timer"); });
    // `Destroy` and `LoadScene` only file requests here. The journal is cleared after them, so
    // work done at the call would lose its entry and the comparison would fail.
    Object::Destroy(doomed);
    rt.LoadScene("T");
    Journal().clear();
    rt.Frame();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"input", "physics", "update", "coroutine", "tween", "queue",
                                        "timer", "render", "destroyed", "scene-built"}));
    EXPECT_TRUE(g_collisionSeenInUpdate) << "a collision notice is seen by the same frame's update";
}

// Headless frames ignore the passed time: with 0 s they still take one step, or none at scale 0.
// With a real clock, 1/60 s gives one step, and two at scale 2.
TEST(Frame, PhysicsStepsFollowScaledTimeWithACap) {
    struct Case {
        bool headless;
        double scale, realDt;
        int steps;
    };
    // The 5 s case meets two limits. The frame time is cut to 0.1 s, which would still hold six
    // steps of 1/60 s, and the step cap then leaves 4.
    for (Case c : {Case{true, 1, 0, 1}, Case{true, 0, 0, 0}, Case{false, 1, 1.0 / 60, 1},
                   Case{false, 1, 5.0, 4}, Case{false, 2, 1.0 / 60, 2}}) {
        RuntimeConfig cfg;
        cfg.headless = c.headless;
        // A new runtime for each case keeps leftover step time and the time scale from reaching
        // the next one.
        Runtime rt(cfg);
        rt.RegisterScene("S", 0, [](Scene&) {});
        rt.Start();
        rt.SetTimeScale(c.scale);
        int steps = 0;
        rt.AddPhaseHook(FramePhase::FixedStep, [&](double) { ++steps; });
        rt.Frame(c.realDt);
        EXPECT_EQ(steps, c.steps) << "headless=" << c.headless << " scale=" << c.scale
                                  << " dt=" << c.realDt;
        // Only the 5 s case gets here; it shows that the cut applies to the unscaled time as well.
        if (!c.headless && c.realDt > 1) {
            EXPECT_DOUBLE_EQ(rt.UnscaledDeltaTime(), 0.1);
        }
    }
}

// Sixty frames add up to 1 s of real time, so each counts 1/60 s whatever is passed in; at scale
// 0.5 the game time reaches 0.5 s.
TEST(Frame, HeadlessClockIsFixed) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    rt.SetTimeScale(0.5);
    for (int i = 0; i < 60; ++i) rt.Frame(123.0);  // the wall clock is never read headless
    EXPECT_NEAR(rt.RealTime(), 1.0, 1e-9);
    EXPECT_NEAR(rt.Time(), 0.5, 1e-9);
    EXPECT_EQ(rt.FrameCount(), 60);
    // Negative and NaN scales are refused and the last good value stays. Zero is a valid scale, as
    // the step-count cases above use it.
    rt.SetTimeScale(-1);
    rt.SetTimeScale(std::nan(""));
    EXPECT_DOUBLE_EQ(rt.TimeScale(), 0.5);
}

TEST(Destroy, HandlesAnswerAtOnceMemoryGoesAtEndOfFrame) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    Object* o = Object::Create("o");
    Object* child = Object::Create("child", o);
    auto* c = child->AddComponent<whtest::CountingComponent>("c");
    Handle<Object> ho = o->GetHandle(), hc = child->GetHandle();
    Handle<whtest::CountingComponent> hcomp = c->HandleAs<whtest::CountingComponent>();
    // Ends the liveness of the whole subtree at once: the object, its child and the child's
    // component, though only the root was named.
    Object::Destroy(o);
    EXPECT_FALSE(ho.Live());
    EXPECT_FALSE(hc.Live());
    EXPECT_FALSE(hcomp.Live());
    EXPECT_EQ(hcomp.Get(), nullptr);
    // Only `o` counts as a root, since `child` hangs below it. Lookup by name already skips the
    // object while the tree still holds it.
    EXPECT_EQ(rt.ActiveScene().RootCount(), 1u) << "still in the tree until the end of the frame";
    EXPECT_EQ(rt.FindObject("o"), nullptr);
    Object::Destroy(o);  // twice is harmless
    rt.Frame();
    EXPECT_EQ(rt.ActiveScene().RootCount(), 0u);
    // The handle may still be asked after the memory is gone; the raw pointer `o` may not be used
    // any more.
    EXPECT_FALSE(ho.Live());
}

TEST(Destroy, ComponentAloneAndHooksThatDestroyMore) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    struct Chain : Component {
        Object* next = nullptr;
        // Runs during the end-of-frame destroys, so it adds a new request while they are being
        // worked through.
        void OnDestroy() override { Object::Destroy(next); }
    };
    a->AddComponent<Chain>()->next = b;
    auto* extra = b->AddComponent<whtest::CountingComponent>("x");
    Object* keep = Object::Create("keep");
    auto* lone = keep->AddComponent<whtest::CountingComponent>("lone");
    Object::Destroy(lone);
    Object::Destroy(a);
    // One frame must clear both `a` and `b`, although `b` is only requested from `a`'s hook. A
    // request left for the next frame would make the root count 2.
    rt.Frame();
    EXPECT_EQ(rt.ActiveScene().RootCount(), 1u);
    EXPECT_EQ(rt.ActiveScene().Root(0), keep);
    // Destroying a component takes it off its object and leaves the object itself in the scene.
    EXPECT_EQ(keep->Components().size(), 0u);
    (void)extra;
}

TEST(Hierarchy, ReparentDuringActivationWalkIsDeferred) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    Object* p = Object::Create("p");
    p->SetActive(false);
    Object* a = Object::Create("a", p);
    Object* b = Object::Create("b", p);
    Object* other = Object::Create("other");
    struct Mover : Component {
        Object* target = nullptr;
        Object* to = nullptr;
        // Changes the child list of `p` while the activation of `p` is still walking it.
        void OnEnable() override { target->SetParent(to); }
    };
    auto* m = a->AddComponent<Mover>();
    // Both targets are set while `p` is inactive, because `OnEnable` fires inside
    // `SetActive(true)` and would otherwise find null pointers.
    m->target = b;
    m->to = other;
    p->SetActive(true);  // walks p's children while a's hook moves b away
    EXPECT_EQ(b->Parent(), other);
    EXPECT_EQ(p->ChildCount(), 1u);
    // `b` leaves the parent being activated but still ends up active, since `other` is active.
    EXPECT_TRUE(b->ActiveInHierarchy());
}

TEST(Hierarchy, ReparentKeepsWorldPoseAndPathsFindObjects) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    Object* p = Object::Create("p");
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(Quat::FromZ(90));
    p->SetLocalScale({2, 2, 2});
    Object* c = Object::Create("c");
    c->SetLocalPosition({10, 4, 0});
    // With `true` the world pose is kept and the local one recomputed: the offset from `p` is (0,
    // 4), turning it back by 90° gives (4, 0), and dividing by the scale of 2 gives a local x of
    // 2.
    c->SetParent(p, true);
    Vec3 w = c->WorldPosition();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    EXPECT_NEAR(c->LocalPosition().x, 2, 1e-5);
    EXPECT_EQ(rt.FindObject("p/c"), c);
    EXPECT_EQ(c->Path(), "p/c");
    c->SetActive(false);
    // Path lookup finds active objects only, so the same path now gives null.
    EXPECT_EQ(rt.FindObject("p/c"), nullptr);
}

}  // namespace
