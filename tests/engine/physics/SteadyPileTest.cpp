// A stirred pile in its steady state allocates nothing, though touching pairs keep beginning
// and ending: the pair table, the notices and Box2D's own pools have all grown to size.
#include "bench/support/AllocCounter.h"
#include "tests/engine/physics/StirredPile.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

namespace wh {
namespace {

TEST(SteadyPile, NewTouchingPairsAllocateNothing) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "the counter steps aside in this build";
    Runtime rt;
    rt.RegisterScene("Pile", 0, [](Scene&) {});
    rt.Start();
    auto world = std::make_unique<PhysicsWorld>();
    world->SetAllowSleep(false);
    GlyphBuilder glyphs(GlyphBuilder::DefaultFontPath());
    test::BuildStirredPile(glyphs, "WORDHOOKGAME");
    for (int i = 0; i < 600; ++i) rt.Frame();  // ten seconds: every pool at its size
    long long begun = test::PairCounter::begun;
    size_t pairsBefore = world->TouchingPairs();

    whbench::AllocationScope scope;
    bool pairsChanged = false;
    for (int i = 0; i < 300; ++i) {
        rt.Frame();
        pairsChanged = pairsChanged || world->TouchingPairs() != pairsBefore;
    }
    long long allocations = scope.Count();

    EXPECT_GT(test::PairCounter::begun - begun, 20) << "pairs kept beginning";
    EXPECT_TRUE(pairsChanged);
    EXPECT_EQ(allocations, 0) << "allocations in 300 frames of a stirred pile";
    world.reset();
}

}  // namespace
}  // namespace wh
