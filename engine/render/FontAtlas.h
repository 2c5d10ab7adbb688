#pragma once
// Text glyphs: FreeType renders each glyph once per size bucket into one atlas texture
// (white, coverage in alpha) that the 2D draw list samples.
#include "engine/assets/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace wh {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates (v = 0 at the top)
    float w = 0, h = 0;                    ///< bitmap size in bucket pixels
    float bearingX = 0, bearingY = 0;      ///< bucket pixels from the pen on the baseline
    float advance = 0;                     ///< bucket pixels
    float scale = 1;                       ///< requested size / bucket size
};

class FontAtlas {
  public:
    /// Opens a TrueType font; nullptr and `error` naming the file when it cannot.
    static std::unique_ptr<FontAtlas> Open(const std::string& path, std::string& error);
    /// The game's font (the one found at configure time), opened once; nullptr when missing.
    static FontAtlas* Default();
    /// The font at `path` (empty: the default), opened once and kept; nullptr (and an error
    /// line, once) when it cannot be read.
    static FontAtlas* Get(const std::string& path);
    ~FontAtlas();

    /// The glyph of `codepoint` at `pixelSize`, rendering it into the atlas on first use.
    const Glyph& GetGlyph(uint32_t codepoint, float pixelSize);
    /// Width in pixels of one line of text.
    float MeasureWidth(std::string_view utf8, float pixelSize);
    /// Ascender and line height in pixels at `pixelSize`.
    float Ascender(float pixelSize) const;
    float LineHeight(float pixelSize) const;
    /// The atlas texture (white, coverage in alpha).
    const Texture* AtlasTexture() const { return atlas_.get(); }
    /// The atlas as a shared texture (world materials).
    const std::shared_ptr<Texture>& SharedAtlas() const { return atlas_; }

  private:
    FontAtlas() = default;
    int Bucket(float pixelSize) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture> atlas_;
    std::map<uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    bool fullWarned_ = false;
};

/// Decodes one UTF-8 code point at `i` and advances `i`; bad bytes give U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace wh
