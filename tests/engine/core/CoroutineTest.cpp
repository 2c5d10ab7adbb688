// Coroutines on components: scaled and real waits, stopping with their object.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

// Runs coroutines frame by frame and reads the marks they leave. Waiter's tasks add a mark, or
// count up, after their waits; the fixture starts them on one component and drives the runtime by
// hand. A wait of 0.5 s is expected to take about 30 frames, so a frame stands for a sixtieth of a
// second.
struct Waiter : Component {
    std::vector<std::string> marks;
    Task Scaled(double s) {
        marks.push_back("begin");
        co_await WaitForSeconds(s);
        marks.push_back("scaled");
    }
    Task Real(double s) {
        co_await WaitForSecondsRealtime(s);
        marks.push_back("real");
    }
    // The counter belongs to the caller and must outlive the coroutine.
    Task Forever(int* resumes) {
        for (;;) {
            co_await NextFrame();
            ++*resumes;
        }
    }
    Task DeactivateSelf() {
        co_await NextFrame();
        GetObject()->SetActive(false);  // stops this very coroutine while it runs
        marks.push_back("after-deactivate");
        // The body runs on to this wait after stopping itself, and is not resumed from it.
        co_await NextFrame();
        marks.push_back("never");
    }
};

struct Fixture : ::testing::Test {
    Runtime rt;
    Waiter* w = nullptr;
    void SetUp() override {
        rt.RegisterScene("S", 0, [](Scene&) {});
        rt.Start();
        w = Object::Create("w")->AddComponent<Waiter>();
    }
    // Looks after a frame has run, so the result starts at 1. The -1 for a mark that does not come
    // fails the comparisons with 30.
    int FramesUntil(const std::string& mark, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            rt.Frame();
            if (std::find(w->marks.begin(), w->marks.end(), mark) != w->marks.end()) return i;
        }
        return -1;
    }
};

TEST_F(Fixture, StartingRunsToTheFirstWait) {
    w->StartCoroutine(w->Scaled(0.5));
    // The mark is there before any frame has run: starting runs the body at once.
    EXPECT_EQ(w->marks, std::vector<std::string>{"begin"});
    EXPECT_NEAR(FramesUntil("scaled"), 30, 1);
}

TEST_F(Fixture, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    rt.SetTimeScale(0);
    w->StartCoroutine(w->Scaled(0.5));
    w->StartCoroutine(w->Real(0.5));
    EXPECT_NEAR(FramesUntil("real"), 30, 1);
    // Two seconds of frames, four times the scaled wait.
    for (int i = 0; i < 120; ++i) rt.Frame();
    EXPECT_EQ(std::count(w->marks.begin(), w->marks.end(), "scaled"), 0);
    rt.SetTimeScale(1);
    // Nothing of the wait was used up while time stood still, so it takes its full length now.
    EXPECT_NEAR(FramesUntil("scaled"), 30, 1);
}

TEST_F(Fixture, DeactivationAndDestructionStopCoroutinesForGood) {
    int resumes = 0;
    w->StartCoroutine(w->Forever(&resumes));
    rt.Frame();
    rt.Frame();
    // Starting stops at the first NextFrame, then each of the two frames resumes it once.
    EXPECT_EQ(resumes, 2);
    w->GetObject()->SetActive(false);
    rt.Frame();
    w->GetObject()->SetActive(true);
    rt.Frame();
    EXPECT_EQ(resumes, 2) << "a coroutine does not come back with its object";
    w->StartCoroutine(w->Forever(&resumes));
    Object::Destroy(w->GetObject());
    rt.Frame();
    EXPECT_EQ(resumes, 2);
}

TEST_F(Fixture, DeactivatingItsOwnObjectInsideTheBodyIsSafe) {
    w->StartCoroutine(w->DeactivateSelf());
    for (int i = 0; i < 5; ++i) rt.Frame();
    EXPECT_EQ(w->marks, std::vector<std::string>{"after-deactivate"});
    EXPECT_FALSE(w->HasCoroutines());
}

TEST_F(Fixture, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log;
    w->GetObject()->SetActive(false);
    w->StartCoroutine(w->Scaled(0.1));
    // Not even the part before the first wait has run.
    EXPECT_TRUE(w->marks.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "coroutine not started"), 1);
}

}  // namespace
