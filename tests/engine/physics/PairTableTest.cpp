// The touching-pair table: counts per pair as a map would keep them, under any order of
// beginnings and endings, and a table whose pairs keep coming and going stays its size.
#include "engine/physics/PairTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace wh {
namespace {

// Keys as touching pairs make them: two small collider ids side by side.
uint64_t Pair(uint64_t a, uint64_t b) {
    return a << 32 | b;
}

TEST(PairTable, BeginsCountsAndEndsAPair) {
    PairTable t;
    EXPECT_EQ(t.Increment(Pair(1, 2)), 0) << "the first shape pair begins it";
    EXPECT_EQ(t.Increment(Pair(1, 2)), 1);
    EXPECT_EQ(t.Count(Pair(1, 2)), 2);
    EXPECT_EQ(t.Decrement(Pair(1, 2)), 1);
    EXPECT_EQ(t.Decrement(Pair(1, 2)), 0) << "the last shape pair ends it";
    EXPECT_EQ(t.Size(), 0u);
    EXPECT_EQ(t.Decrement(Pair(1, 2)), -1) << "an ended pair is not there";
    EXPECT_EQ(t.Decrement(Pair(7, 9)), -1);
    EXPECT_EQ(t.Count(Pair(7, 9)), 0);
}

// A model check: thousands of mixed beginnings and endings over few ids (so probe runs grow
// long and removals shift them back) leave exactly the counts a std::map keeps.
TEST(PairTable, AgreesWithAMapUnderAnyOrderOfChanges) {
    PairTable t;
    std::map<uint64_t, int> model;
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 33;
    };
    for (int step = 0; step < 20000; ++step) {
        uint64_t key = Pair(next() % 24, next() % 24);
        bool begin = next() % 5 < 3 || model.count(key) == 0;
        if (begin) {
            EXPECT_EQ(t.Increment(key), model[key]++);
        } else {
            int left = --model[key];
            if (left == 0) model.erase(key);
            ASSERT_EQ(t.Decrement(key), left) << "step " << step;
        }
        if (step % 97 == 0) {
            ASSERT_EQ(t.Size(), model.size()) << "step " << step;
            for (auto& [k, n] : model) ASSERT_EQ(t.Count(k), n) << "step " << step;
        }
    }
}

TEST(PairTable, PairsComingAndGoingKeepItsSize) {
    PairTable t;
    size_t capacity = 0;
    for (int round = 0; round < 1000; ++round) {
        uint64_t first = uint64_t(round) * 50;  // fresh ids every round, as new stages give
        for (uint64_t i = 0; i < 50; ++i) t.Increment(Pair(first + i, first + i + 1));
        if (round == 0) capacity = t.Capacity();
        for (uint64_t i = 0; i < 50; ++i) t.Decrement(Pair(first + i, first + i + 1));
        ASSERT_EQ(t.Size(), 0u);
        ASSERT_EQ(t.Capacity(), capacity) << "round " << round;
    }
    EXPECT_LE(capacity, 4u * 50u);
}

}  // namespace
}  // namespace wh
