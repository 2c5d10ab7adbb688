// The main-thread queue fed from workers, and one-shot timers.
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace wh;

namespace {

TEST(MainThread, WorkerResultsArriveOnTheMainThreadInTheSameHeadlessFrame) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    std::thread::id main = std::this_thread::get_id();
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) {
        rt.RunWorker([&rt, &got, main, i] {
            EXPECT_NE(std::this_thread::get_id(), main);
            // The sleeps of 0, 5 or 10 ms make the workers finish out of order, so the test counts
            // the results and does not compare their order.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (i % 3)));
            // The vector needs no lock: workers only post, and the posted function that changes it
            // runs on the main thread.
            rt.Post([&got, main, i] {
                EXPECT_EQ(std::this_thread::get_id(), main);
                got.push_back(i);
            });
        });
    }
    rt.Frame();
    EXPECT_EQ(got.size(), 8u) << "headless runs join this frame's workers before draining";
}

TEST(MainThread, PostFromManyThreadsLosesNothing) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    int count = 0;
    std::vector<std::thread> ts;
    for (int t = 0; t < 4; ++t)
        ts.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) rt.Post([&count] { ++count; });
        });
    // Joining first puts all 4 × 1000 posts in the queue before the one frame that drains it.
    for (auto& t : ts) t.join();
    rt.Frame();
    EXPECT_EQ(count, 4000);
}

TEST(Timers, FireOnceOnTheirClock) {
    Runtime rt;
    rt.RegisterScene("S", 0, [](Scene&) {});
    rt.Start();
    // A scale of 0 stops the scaled clock only; timers added without the last argument run on real
    // time.
    rt.SetTimeScale(0);
    int real = 0, scaled = 0, cancelled = 0;
    rt.AddTimer(3.0, [&] { ++real; });
    rt.AddTimer(
        0.5, [&] { ++scaled; }, false);
    int id = rt.AddTimer(1.0, [&] { ++cancelled; });
    rt.CancelTimer(id);
    int fired = -1;
    // Frames are 1/60 s, so 3 seconds is frame 180. The 60 frames after it would expose a timer
    // that fires twice.
    for (int i = 1; i <= 240; ++i) {
        rt.Frame();
        if (real && fired < 0) fired = i;
    }
    EXPECT_NEAR(fired, 180, 1);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0) << "scaled timers wait while the game is paused";
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
