#pragma once
// Letter geometry kept between runs: outlines → tessellation → convex pieces is the slow part
// of start-up, and its result follows from the font file's bytes, the options and the letters
// alone. The set is stored in the user's cache folder (DerivedCache) under a key of exactly
// those inputs (and the build), and a stored set is used only after every count, index and
// number in it checks out and every piece passes the physics limits again.
#include "engine/core/Hash.h"
#include "engine/geometry/GlyphGeometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace wh {

struct GlyphSet {
    bool fontOk = false;     ///< false when the font could not be opened (then `glyphs` is empty)
    bool fromCache = false;  ///< true when the set came from the cache folder
    std::vector<GlyphGeometry> glyphs;  ///< one per requested code point, in order
};

/// The geometry of every code point of `codes` built from the font at `fontPath`, read from
/// `cacheDir` when it holds this very set (an empty `cacheDir` always builds). A missing,
/// stale or damaged file is rebuilt and rewritten. Main thread (FreeType).
GlyphSet BuildGlyphsCached(const std::string& fontPath, const GlyphOptions& options,
                           std::u32string_view codes, const std::string& cacheDir);

/// The hash of the font file's bytes (read once per path and run); `readable` false when the
/// file cannot be read.
Hash128 FontFileHash(const std::string& fontPath, bool* readable = nullptr);

/// The payload BuildGlyphsCached stores for `glyphs` (tests).
std::string EncodeGlyphs(const std::vector<GlyphGeometry>& glyphs);
/// Reads a payload back; false when anything in it is out of bounds, not finite, or a piece
/// the physics engine would refuse under `options`, or when it is not for exactly `codes`.
bool DecodeGlyphs(std::string_view payload, const GlyphOptions& options, std::u32string_view codes,
                  std::vector<GlyphGeometry>& glyphs);

}  // namespace wh
