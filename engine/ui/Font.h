#pragma once
// Font metrics from FreeType, in every mode (headless too), so text measures the same in
// layout, the driver's state and screenshots. Sizes are pixel em sizes; all results are in
// the same (reference) pixels. Metrics come from unhinted font units, so they scale linearly.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wh {

class Font {
  public:
    /// The font at `path` (empty: the game's font found at configure time); loaded once and
    /// kept for the run; nullptr (and an error line) when it cannot be read.
    static Font* Get(const std::string& path = {});
    /// Path of the game's default font.
    static const std::string& DefaultPath();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font file.
    const std::string& Path() const { return path_; }
    /// Distance from the baseline up to the top of the tallest glyphs, at `size`.
    float Ascender(float size) const { return ascender_ * size; }
    /// Distance from the baseline down to the bottom (positive), at `size`.
    float Descender(float size) const { return descender_ * size; }
    /// Baseline-to-baseline distance at `size`.
    float LineHeight(float size) const { return lineHeight_ * size; }
    /// Advance width of one code point at `size` (kerning not included).
    float Advance(char32_t cp, float size);
    /// Width of a UTF-8 run at `size`, kerning included.
    float Measure(std::string_view utf8, float size);
    /// Kerning between two code points at `size`.
    float Kerning(char32_t left, char32_t right, float size);

    /// Decodes one code point of UTF-8 at `i` and advances `i`; U+FFFD for bad bytes.
    static char32_t NextCodePoint(std::string_view s, size_t& i);

  private:
    Font() = default;
    unsigned GlyphIndex(char32_t cp);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    float ascender_ = 0, descender_ = 0, lineHeight_ = 0;  // per pixel of em size
    std::unordered_map<char32_t, float> advances_;         // per pixel of em size
};

}  // namespace wh
