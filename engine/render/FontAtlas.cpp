/*
 * Decodes UTF-8, renders glyphs with FreeType on first request and packs them in rows into one
 * square texture. GetGlyph snaps the size to a bucket and looks up bucket and code point; on a
 * miss it copies the coverage into the atlas and moves the pen. Metrics stay in bucket pixels, so
 * callers multiply them by `scale`. Lookups change the cached entry too, so a font must not be
 * used by two threads at once.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

#ifndef WORDHOOK_FONT
#define WORDHOOK_FONT ""
#endif

namespace wh {
namespace {
constexpr int ATLAS_SIZE = 1024;
constexpr int BUCKETS[] = {16, 24, 32, 48, 64, 96, 128};
}  // namespace

struct FontAtlas::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        // The face goes first because closing the library also destroys its faces. Either may be
        // null when Open fails halfway.
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

// Needs i < s.size(). A malformed or cut-off sequence consumes one byte, so decoding resumes at
// the next one and loops over the text always end.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t b = byte(i);
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + size_t(n) >= s.size() + (n == 0 ? 1 : 0)) {
        ++i;
        return n == 0 ? b : 0xFFFD;
    }
    // The mask strips the length bits of the lead byte: C3 A9 has n = 1, C3 & 1F = 3, and 3 << 6 |
    // 29 gives E9.
    uint32_t cp = n == 0 ? b : (b & (0x3F >> n));
    for (int k = 1; k <= n; ++k) {
        uint8_t c = byte(i + size_t(k));
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += size_t(n) + 1;
    return cp;
}

std::unique_ptr<FontAtlas> FontAtlas::Open(const std::string& path, std::string& error) {
    std::unique_ptr<FontAtlas> f(new FontAtlas());
    f->impl_ = std::make_unique<Impl>();
    if (FT_Init_FreeType(&f->impl_->lib) != 0) {
        error = "cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Face(f->impl_->lib, path.c_str(), 0, &f->impl_->face) != 0) {
        error = "cannot open the font " + path;
        return nullptr;
    }
    f->atlas_ = Texture::FromPixels(ATLAS_SIZE, ATLAS_SIZE);
    f->atlas_->SetSource("glyph atlas of " + path);
    f->atlas_->SetWrap(TextureWrap::Clamp);
    // Text is drawn near its bucket size: no mipmaps, so a new glyph uploads only itself.
    f->atlas_->SetMipmaps(false);
    // White everywhere; coverage goes into alpha.
    auto& px = f->atlas_->MutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    return f;
}

FontAtlas* FontAtlas::Default() {
    // A failed open is remembered as well, so the error is logged once and later calls return
    // null.
    static std::unique_ptr<FontAtlas> font = [] {
        std::string error;
        // The font found at configure time: the same file the UI layer measures text with.
        auto f = Open(WORDHOOK_FONT, error);
        if (!f) Log::Error("{}", error);
        return f;
    }();
    return font.get();
}

FontAtlas* FontAtlas::Get(const std::string& path) {
    if (path.empty()) return Default();
    // The map is never deleted, so returned pointers hold until the process ends. Failures are
    // stored as null and not retried.
    static auto* fonts = new std::map<std::string, std::unique_ptr<FontAtlas>>();
    auto it = fonts->find(path);
    if (it != fonts->end()) return it->second.get();
    std::string error;
    auto f = Open(path, error);
    if (!f) Log::Error("{}", error);
    return (*fonts)[path] = std::move(f), (*fonts)[path].get();
}

FontAtlas::~FontAtlas() = default;

int FontAtlas::Bucket(float px) const {
    // Relies on ascending buckets. The 1% slack keeps 24.2 in bucket 24, while 25 goes to 32;
    // sizes beyond the last bucket are scaled up from it.
    for (int b : BUCKETS)
        if (px <= b * 1.01f) return b;
    return BUCKETS[std::size(BUCKETS) - 1];
}

const Glyph& FontAtlas::GetGlyph(uint32_t cp, float pixelSize) {
    int bucket = Bucket(std::isfinite(pixelSize) && pixelSize > 0 ? pixelSize : 16);
    uint64_t key = (uint64_t(bucket) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        // The entry is shared by all sizes in its bucket: 20 and then 22 turn its scale from 0.83
        // into 0.92. Use a returned glyph's scale before asking for it at another size.
        it->second.scale = pixelSize / float(bucket);
        return it->second;
    }
    Glyph g;
    FT_Face face = impl_->face;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(bucket));
    // If loading fails, the empty glyph with zero advance is cached too, so it is not tried again.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
        FT_Bitmap& bm = face->glyph->bitmap;
        int w = int(bm.width), h = int(bm.rows);
        // Starts a new row below the tallest glyph of this one, with a one pixel gap so that
        // neighbours do not bleed into each other when sampled.
        if (penX_ + w + 1 > ATLAS_SIZE) {
            penX_ = 1;
            penY_ += rowH_ + 1;
            rowH_ = 0;
        }
        if (penY_ + h + 1 > ATLAS_SIZE) {
            if (!fullWarned_) Log::Warning("the glyph atlas is full; further glyphs are not drawn");
            fullWarned_ = true;
            // Only the bitmap is dropped; the advance is still filled in below, so text keeps its
            // spacing.
            w = h = 0;
        }
        auto& px = atlas_->MutablePixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[(size_t(penY_ + y) * ATLAS_SIZE + size_t(penX_ + x)) * 4 + 3] =
                    bm.buffer[y * bm.pitch + x];
        g.w = float(w);
        g.h = float(h);
        g.u0 = float(penX_) / ATLAS_SIZE;
        g.v0 = float(penY_) / ATLAS_SIZE;
        g.u1 = float(penX_ + w) / ATLAS_SIZE;
        g.v1 = float(penY_ + h) / ATLAS_SIZE;
        g.bearingX = float(face->glyph->bitmap_left);
        g.bearingY = float(face->glyph->bitmap_top);
        // linearHoriAdvance is 16.16 fixed point: 786432 / 65536 = 12 pixels.
        g.advance = float(face->glyph->linearHoriAdvance) / 65536.0f;
        if (w > 0) {
            atlas_->MarkDirty({penX_, penY_, w, h});  // backends upload just this glyph
            penX_ += w + 1;
            rowH_ = std::max(rowH_, h);
        }
    }
    g.scale = pixelSize / float(bucket);
    return glyphs_.emplace(key, g).first->second;
}

float FontAtlas::MeasureWidth(std::string_view utf8, float pixelSize) {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) {
        // Adds the same advances as DrawList2D::Text, so measured and drawn widths agree.
        // Measuring also renders missing glyphs into the atlas.
        const Glyph& g = GetGlyph(DecodeUtf8(utf8, i), pixelSize);
        w += g.advance * g.scale;
    }
    return w;
}

float FontAtlas::Ascender(float px) const {
    // Uses font design units, so the size last set by GetGlyph has no effect: 1900 of 2048 units
    // at 32 px is about 29.7.
    return float(impl_->face->ascender) / float(impl_->face->units_per_EM) * px;
}

float FontAtlas::LineHeight(float px) const {
    return float(impl_->face->height) / float(impl_->face->units_per_EM) * px;
}

}  // namespace wh
