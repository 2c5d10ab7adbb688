// Mipmap levels made on the CPU: sizes halve down to 1×1 as GL counts them, and each pixel
// is the rounded mean of the block above it.
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

// One grey RGBA pixel per value, with full alpha. Values must lie in 0 to 255, because the cast
// keeps just the low eight bits.
std::vector<uint8_t> Grey(const std::vector<int>& values) {
    std::vector<uint8_t> px;
    for (int v : values) px.insert(px.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
    return px;
}

// Halving drops the remainder and a side stops at 1, so 5×3 gives 2×1 and then 1×1. The full-size
// picture is not among the levels, which is why 1×1 gives none.
TEST(MipChain, LevelsHalveToOnePixelAsGlCountsThem) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {4, 4, {{2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 8, {{1, 4}, {1, 2}, {1, 1}}},
        {1, 1, {}},
    };
    for (auto& c : cases) {
        std::vector<uint8_t> px(size_t(c.w) * size_t(c.h) * 4, 7);
        auto levels = BuildMipChain(px.data(), c.w, c.h);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first);
            EXPECT_EQ(levels[i].height, c.sizes[i].second);
            EXPECT_EQ(levels[i].rgba.size(), size_t(levels[i].width * levels[i].height * 4));
            EXPECT_EQ(levels[i].rgba[0], 7) << "a flat image stays flat";
        }
    }
    // No pixels or an empty side gives no levels.
    EXPECT_TRUE(BuildMipChain(nullptr, 4, 4).empty());
    EXPECT_TRUE(BuildMipChain(Grey({1}).data(), 0, 4).empty());
}

TEST(MipChain, EachPixelIsTheRoundedMeanOfItsBlock) {
    // 4×2: blocks (0, 10, 20, 30) and (100, 101, 200, 201).
    auto px = Grey({0, 10, 100, 101, 20, 30, 200, 201});
    // Level 0 is 2×1, so `rgba[4]` below is the red of its second pixel. It has a single row, so
    // for level 1 that row counts twice in the block.
    auto levels = BuildMipChain(px.data(), 4, 2);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].rgba[0], 15);
    EXPECT_EQ(levels[0].rgba[4], 151);  // 602 / 4 = 150.5, rounded up
    EXPECT_EQ(levels[0].rgba[3], 255) << "alpha is averaged too";
    EXPECT_EQ(levels[1].rgba[0], 83);  // (15 + 15 + 151 + 151) / 4
}

}  // namespace
}  // namespace wh
