/*
 * Shrinks an RGBA8 image step by step, each new level serving as the source of the next until both
 * sides are 1. The result leaves out the full-size image: 4×2 gives 2×1 and 1×1.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace wh {
namespace {
// One level from the one above: a box filter over 2×2 blocks, rounded to nearest.
MipLevel Halve(const uint8_t* src, int w, int h) {
    MipLevel out;
    out.width = std::max(w / 2, 1);
    out.height = std::max(h / 2, 1);
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    uint8_t* dst = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters once the height is down to 1: row0 and row1 are then the same row, so
        // no read goes past the image.
        const uint8_t* row0 = src + size_t(std::min(2 * y, h - 1)) * size_t(w) * 4;
        const uint8_t* row1 = src + size_t(std::min(2 * y + 1, h - 1)) * size_t(w) * 4;
        for (int x = 0; x < out.width; ++x) {
            size_t x0 = size_t(std::min(2 * x, w - 1)) * 4,
                   x1 = size_t(std::min(2 * x + 1, w - 1)) * 4;
            // Adding 2 before the division rounds to nearest: 1, 2, 2, 2 sum to 7 and give 2,
            // where 7 / 4 alone would give 1.
            for (int c = 0; c < 4; ++c)
                *dst++ =
                    uint8_t((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
        }
    }
    return out;
}
}  // namespace

std::vector<MipLevel> BuildMipChain(const uint8_t* rgba, int w, int h) {
    std::vector<MipLevel> levels;
    if (!rgba || w <= 0 || h <= 0) return levels;
    const uint8_t* src = rgba;
    while (w > 1 || h > 1) {
        levels.push_back(Halve(src, w, h));
        w = levels.back().width;
        h = levels.back().height;
        src = levels.back().rgba.data();
    }
    return levels;
}

}  // namespace wh
