/*
 * Loads font faces through FreeType and answers metric queries by scaling values stored per pixel
 * of em size. Get keeps one Font per path in a map that owns it, so callers hold plain pointers.
 * Measure decodes UTF-8 with NextCodePoint and sums Advance and Kerning.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

#include <map>

#ifndef WORDHOOK_FONT_PATH
#define WORDHOOK_FONT_PATH "DejaVuSans-Bold.ttf"
#endif

namespace wh {

struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    float unitsPerEm = 1;
    bool kerning = false;
    // The face belongs to the library, so it must be released first.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

namespace {
std::map<std::string, std::unique_ptr<Font>>& Fonts() {
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    return fonts;
}
}  // namespace

const std::string& Font::DefaultPath() {
    static const std::string path = WORDHOOK_FONT_PATH;
    return path;
}

// Defined here because destroying impl_ needs the complete Impl type.
Font::~Font() = default;

Font* Font::Get(const std::string& requested) {
    const std::string& path = requested.empty() ? DefaultPath() : requested;
    auto& fonts = Fonts();
    if (auto it = fonts.find(path); it != fonts.end()) return it->second.get();
    std::unique_ptr<Font> font(new Font());
    font->path_ = path;
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    if (FT_Init_FreeType(&im.lib) != 0 || FT_New_Face(im.lib, path.c_str(), 0, &im.face) != 0) {
        Log::Error("cannot load the font {}", path);
        // The failure is cached too, so a bad path is tried and logged once.
        fonts[path] = nullptr;
        return nullptr;
    }
    // Guards the divisions below against a face that reports no em size. With 1000 units per em,
    // an ascender of 800 becomes 0.8.
    im.unitsPerEm = im.face->units_per_EM > 0 ? float(im.face->units_per_EM) : 1.0f;
    im.kerning = FT_HAS_KERNING(im.face);
    font->ascender_ = float(im.face->ascender) / im.unitsPerEm;
    font->descender_ = -float(im.face->descender) / im.unitsPerEm;
    font->lineHeight_ = float(im.face->height) / im.unitsPerEm;
    Font* raw = font.get();
    fonts[path] = std::move(font);
    return raw;
}

unsigned Font::GlyphIndex(char32_t cp) {
    return FT_Get_Char_Index(impl_->face, FT_ULong(cp));
}

float Font::Advance(char32_t cp, float size) {
    auto it = advances_.find(cp);
    // One cached entry serves all sizes: 600 units of 1000 are stored as 0.6 and give 24 at size
    // 40. A glyph that fails to load is cached with width 0.
    if (it == advances_.end()) {
        float adv = 0;
        if (FT_Load_Glyph(impl_->face, GlyphIndex(cp), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
            adv = float(impl_->face->glyph->advance.x) / impl_->unitsPerEm;
        it = advances_.emplace(cp, adv).first;
    }
    return it->second * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) {
    if (!impl_->kerning) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(impl_->face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_UNSCALED, &k) !=
        0)
        return 0;
    return float(k.x) / impl_->unitsPerEm * size;
}

float Font::Measure(std::string_view s, float size) {
    float w = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = NextCodePoint(s, i);
        if (prev) w += Kerning(prev, cp, size);
        w += Advance(cp, size);
        prev = cp;
    }
    return w;
}

char32_t Font::NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: C3 A9 has one extra byte, so 3 is kept and (3
    // << 6) | 0x29 gives U+00E9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it. At least the lead
        // byte has been passed, so decoding loops end.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace wh
