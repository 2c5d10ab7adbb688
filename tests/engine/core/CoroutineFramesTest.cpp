// Coroutine frames are kept when a coroutine ends and reused by the next of about its size:
// a sequence started over and over (a coin flight) takes nothing from the heap once warm.
#include "bench/support/AllocCounter.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

using namespace wh;

namespace {

struct Flight : Component {
    int landed = 0;
    Task Fly(double seconds) {
        co_await WaitForSeconds(seconds);
        ++landed;
    }
};

TEST(CoroutineFrames, ACoroutineStartedAgainReusesTheFrameOfTheLastOne) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "the counter steps aside in this build";
    Runtime rt;
    rt.RegisterScene("Empty", 0, [](Scene&) {});
    rt.Start();
    auto* f = Object::Create("f")->AddComponent<Flight>();
    for (int warm = 0; warm < 3; ++warm) {  // the lists of the runtime and the component grow
        f->StartCoroutine(f->Fly(0.05));
        for (int i = 0; i < 5; ++i) rt.Frame();
    }
    whbench::AllocationScope scope;
    for (int round = 0; round < 10; ++round) {
        f->StartCoroutine(f->Fly(0.05));
        for (int i = 0; i < 5; ++i) rt.Frame();
    }
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(f->landed, 13) << "every flight ran to its end";
}

TEST(CoroutineFrames, FramesOfEverySizeComeBackWhole) {
    // Frames of different sizes alive at once, ended in another order than they began.
    std::vector<std::pair<void*, std::size_t>> frames;
    for (std::size_t bytes : {40, 64, 65, 200, 1000, 5000, 64, 40})
        frames.push_back({CoroutineFrames::Take(bytes), bytes});
    for (auto& [p, bytes] : frames) std::memset(p, 0xAB, bytes);  // each block is its own
    for (size_t i = frames.size(); i-- > 0;)
        CoroutineFrames::Give(frames[i].first, frames[i].second);
    void* again = CoroutineFrames::Take(60);
    bool kept = false;
    for (auto& [p, bytes] : frames) kept = kept || (p == again && bytes <= 64);
    EXPECT_TRUE(kept) << "one of the frames of up to 64 bytes given back";
    CoroutineFrames::Give(again, 60);
}

}  // namespace
