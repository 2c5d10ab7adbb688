#pragma once
// Mipmap levels made on the CPU: each level halves the one before (at least one pixel a
// side), every pixel the mean of the 2×2 block it covers (the last row or column repeated
// where a side is odd). Uploading these levels is far cheaper on a software GL than asking
// the driver to build them, which compiles a shader on first use.
#include <cstdint>
#include <vector>

namespace wh {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  ///< RGBA8, row 0 at the top
};

/// Levels 1.. of a w×h RGBA8 image down to 1×1 (none for a 1×1 image or a bad size).
std::vector<MipLevel> BuildMipChain(const uint8_t* rgba, int w, int h);

}  // namespace wh
