/*
 * Records 2D drawing as flat arrays of vertices and indices, cut into batches that share a small
 * set of textures and grouped into layers. A drawing method first asks TextureSlot for a slot,
 * which opens a layer or batch when needed, then builds vertices through Make and appends them
 * with indices relative to its own first vertex. Transform, clip and alpha are baked into each
 * vertex, so changing them does not split a batch, while a new layer, a mask change or a full set
 * of texture slots does. TextureSlot has to run before the indices are added, because a new batch
 * takes the current index count as its start.
 */
#include "engine/render/DrawList2D.h"

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace wh {

Rect2D Rect2D::Intersect(const Rect2D& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Corners run clockwise from the top left, so the bottom edge blends from corners[3] to
// corners[2]. An area without width or height uses fraction 0 on that axis, which avoids dividing
// by zero.
Color CornerBlend(const Color corners[4], Rect2D area, float x, float y) {
    float fx = area.w > 0 ? (x - area.x) / area.w : 0, fy = area.h > 0 ? (y - area.y) / area.h : 0;
    return Color::Lerp(Color::Lerp(corners[0], corners[1], fx),
                       Color::Lerp(corners[3], corners[2], fx), fy);
}

// Red lands in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) gives 255, 128, 0, 255 and
// packs as 0xFF0080FF.
uint32_t PackColor(Color c) {
    // Rounds half away from zero, as lround does: the float is exact in double, and so is the
    // float plus a half, so truncating it is rounding it (the value is never negative).
    auto b = [](float v) {
        // The finite check comes first, so an infinite channel becomes 0 and not 1.
        return uint32_t(double(Clamp01(std::isfinite(v) ? v : 0) * 255.0f) + 0.5);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    layers_.clear();
    clips_.clear();
    alphas_.clear();
    // Spans -1e6 to 1e6 on both axes, which leaves ordinary coordinates unclipped.
    clip_ = {-1e6f, -1e6f, 2e6f, 2e6f};
    alpha_ = 1;
    mask_ = Mask2D::None;
    transform_ = {};
    order_ = 0;
    items_ = 0;
    // With no batches left, TextureSlot must open one before anything calls batches_.back().
    newBatch_ = true;
    clearNext_ = false;
}

// The other list's vertices already carry their own transform, clip and alpha, so they can only be
// copied while this list has none of its own to add. Equal layer orders at the seam are refused
// because SetLayer would have continued that layer, whereas Append would leave two entries for it.
bool DrawList2D::CanAppend(const DrawList2D& other) const {
    if (other.layers_.empty()) return true;
    bool fresh = layers_.empty() || layers_.back().order != other.layers_.front().order;
    return fresh && clips_.empty() && alphas_.empty() && !clearNext_ &&
           SameBits(transform_, Transform2D{});
}

void DrawList2D::Append(const DrawList2D& other) {
    WH_ASSERT(other.clips_.empty() && other.alphas_.empty(), "Append of a list with pushed state");
    if (other.layers_.empty()) return;
    uint32_t vertexBase = uint32_t(vertices_.size()), indexBase = uint32_t(indices_.size());
    uint32_t batchBase = uint32_t(batches_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    // Indices are absolute within a list, so they shift by the vertices already here: with 8
    // present, index 2 becomes 10.
    for (uint32_t i : other.indices_) indices_.push_back(vertexBase + i);
    for (Batch2D b : other.batches_) {
        b.firstIndex += indexBase;
        batches_.push_back(b);
    }
    for (Layer2D l : other.layers_) {
        l.firstBatch += batchBase;
        layers_.push_back(l);
    }
    transform_ = other.transform_;
    mask_ = other.mask_;
    items_ += other.items_;
    // Carrying over the batch state lets the next draw continue the appended list's last batch, or
    // start a new one, just as it would have there.
    newBatch_ = other.newBatch_;
    clearNext_ = other.clearNext_;
}

// Only the latest layer is compared, so orders 0, 1, 0 make three entries. Opening a layer also
// drops the current mask, while repeating the current order changes nothing.
void DrawList2D::SetLayer(int order) {
    if (!layers_.empty() && layers_.back().order == order) return;
    order_ = order;
    mask_ = Mask2D::None;
    layers_.push_back({order, uint32_t(batches_.size()), 0});
    newBatch_ = true;
}

// Nested clips can only shrink the visible area. The rectangle is used as given, without
// transform_, although vertex positions do go through it.
void DrawList2D::PushClip(Rect2D r) {
    clips_.push_back(clip_);
    clip_ = clip_.Intersect(r);
}

void DrawList2D::PopClip() {
    WH_ASSERT(!clips_.empty(), "PopClip without PushClip");
    clip_ = clips_.back();
    clips_.pop_back();
}

// Nested values multiply, so 0.5 inside 0.5 draws at 0.25. The old value is saved and not divided
// back out, which lets PopAlpha restore it exactly even after a push of 0.
void DrawList2D::PushAlpha(float a) {
    alphas_.push_back(alpha_);
    alpha_ *= Clamp01(std::isfinite(a) ? a : 1);
}

void DrawList2D::PopAlpha() {
    WH_ASSERT(!alphas_.empty(), "PopAlpha without PushAlpha");
    alpha_ = alphas_.back();
    alphas_.pop_back();
}

void DrawList2D::SetMask(Mask2D m) {
    if (m != mask_) {
        newBatch_ = true;
        // Entering WriteMask asks the next batch to clear the mask; switching to another mode
        // before anything is drawn cancels that request.
        clearNext_ = m == Mask2D::WriteMask;
    }
    mask_ = m;
}

// Returns the texture's index within the current batch, opening a new batch when one is due or the
// slots are full. The batch keeps a plain pointer and owns nothing, so the texture must outlive
// the use of the list.
int DrawList2D::TextureSlot(const Texture* tex) {
    if (!tex) tex = Texture::White().get();
    if (layers_.empty()) SetLayer(0);
    if (!newBatch_) {
        Batch2D& b = batches_.back();
        for (int i = 0; i < b.textureCount; ++i)
            if (b.textures[i] == tex) return i;
        if (b.textureCount < Batch2D::MAX_TEXTURES) {
            b.textures[b.textureCount] = tex;
            return b.textureCount++;
        }
    }
    Batch2D b;
    b.firstIndex = uint32_t(indices_.size());
    b.mask = mask_;
    b.textures[0] = tex;
    b.textureCount = 1;
    b.clearMask = clearNext_;
    // Only the first batch after entering WriteMask clears. One opened later because the slots ran
    // out must keep what the earlier ones wrote.
    clearNext_ = false;
    batches_.push_back(b);
    ++layers_.back().batchCount;
    newBatch_ = false;
    return 0;
}

Vertex2D DrawList2D::Make(float x, float y, float u, float v, Color c, int slot) const {
    c.a *= alpha_;
    Vec2 p = transform_.Apply(x, y);
    // The clip is stored as its two corners, not as a size: {10, 20, 30, 40} becomes 10, 20, 40,
    // 60.
    return {p.x,
            p.y,
            u,
            v,
            PackColor(c),
            float(slot),
            {clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h}};
}

// Indices in idx count from the shape's own first vertex. The caller must have called TextureSlot
// just before, since the indices are credited to the last batch.
void DrawList2D::Emit(const Vertex2D* v, size_t nv, const uint32_t* idx, size_t ni) {
    uint32_t base = uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + nv);
    for (size_t i = 0; i < ni; ++i) indices_.push_back(base + idx[i]);
    batches_.back().indexCount += uint32_t(ni);
    ++items_;
}

void DrawList2D::Quad(Rect2D dst, const Texture* tex, Color c, Rect2D uv) {
    const Color cs[4] = {c, c, c, c};
    QuadColors(dst, tex, cs, uv);
}

void DrawList2D::QuadColors(Rect2D d, const Texture* tex, const Color cs[4], Rect2D uv) {
    // Fully transparent shapes are skipped, except while writing the mask, where they are still
    // recorded.
    if (alpha_ <= 0 && mask_ != Mask2D::WriteMask) return;
    int s = TextureSlot(tex);
    const Vertex2D v[4] = {Make(d.x, d.y, uv.x, uv.y, cs[0], s),
                           Make(d.x + d.w, d.y, uv.x + uv.w, uv.y, cs[1], s),
                           Make(d.x + d.w, d.y + d.h, uv.x + uv.w, uv.y + uv.h, cs[2], s),
                           Make(d.x, d.y + d.h, uv.x, uv.y + uv.h, cs[3], s)};
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Emit(v, 4, idx, 6);
}

void DrawList2D::QuadRotated(Rect2D d, float degrees, const Texture* tex, Color c) {
    if (alpha_ <= 0 && mask_ != Mask2D::WriteMask) return;
    int s = TextureSlot(tex);
    float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    // Screen y points down, so a counter-clockwise turn on screen uses -angle in these axes.
    float a = -degrees * DEG2RAD, ca = std::cos(a), sa = std::sin(a);
    // Rotates an offset from the centre. At 90 degrees ca is 0 and sa is -1, so the right edge's
    // middle (hx, 0) moves to (cx, cy - hx), the top on screen.
    auto P = [&](float lx, float ly, float u, float v) {
        return Make(cx + lx * ca - ly * sa, cy + lx * sa + ly * ca, u, v, c, s);
    };
    float hx = d.w / 2, hy = d.h / 2;
    const Vertex2D v[4] = {P(-hx, -hy, 0, 0), P(hx, -hy, 1, 0), P(hx, hy, 1, 1), P(-hx, hy, 0, 1)};
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Emit(v, 4, idx, 6);
}

void DrawList2D::NineSlice(Rect2D d, const Sprite& sp, Color c, float borderScale) {
    const Color cs[4] = {c, c, c, c};
    NineSliceColors(d, sp, cs, borderScale);
}

void DrawList2D::NineSliceColors(Rect2D d, const Sprite& sp, const Color cs[4], float borderScale) {
    NineSliceColors(d, sp.texture.get(), {sp.width, sp.height}, sp.border, cs, borderScale);
}

void DrawList2D::NineSliceColors(Rect2D d, const Texture* tex, Vec2 size, const SliceBorder& border,
                                 const Color cs[4], float borderScale) {
    if (border.Empty() || size.x <= 0 || size.y <= 0) {
        QuadColors(d, tex, cs);
        return;
    }
    if (alpha_ <= 0 && mask_ != Mask2D::WriteMask) return;
    float l = border.left * borderScale, r = border.right * borderScale;
    float t = border.top * borderScale, b = border.bottom * borderScale;
    // Borders larger than the rectangle shrink evenly so the corners meet.
    if (l + r > d.w && l + r > 0) {
        // With left and right at 30 and a width of 40, k is 2/3 and both become 20, so the middle
        // column has no width.
        float k = d.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > d.h && t + b > 0) {
        float k = d.h / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {d.x, d.x + l, d.x + d.w - r, d.x + d.w};
    const float ys[4] = {d.y, d.y + t, d.y + d.h - b, d.y + d.h};
    // Texture coordinates use the unscaled borders, so borderScale and the shrinking above resize
    // the drawn border but still sample the same part of the texture.
    const float us[4] = {0, border.left / size.x, 1 - border.right / size.x, 1};
    const float vs[4] = {0, border.top / size.y, 1 - border.bottom / size.y, 1};
    int s = TextureSlot(tex);
    // One colour at every corner blends to itself everywhere (a + (a - a) · t packs as a for
    // a finite a and a finite t, which finite corners inside the rectangle give): the common
    // case skips the blends.
    bool flat = SameBits(cs[0], cs[1]) && SameBits(cs[0], cs[2]) && SameBits(cs[0], cs[3]) &&
                std::isfinite(cs[0].r + cs[0].g + cs[0].b + cs[0].a) &&
                std::isfinite(xs[0] + xs[1] + xs[2] + xs[3] + ys[0] + ys[1] + ys[2] + ys[3]);
    Vertex2D v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            Color c = flat ? cs[0] : CornerBlend(cs, d, xs[i], ys[j]);
            v[j * 4 + i] = Make(xs[i], ys[j], us[i], vs[j], c, s);
        }
    uint32_t idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            uint32_t a = uint32_t(j * 4 + i);
            // Rows are 4 vertices apart, so a + 4 lies below a. The middle cell has a = 5 and
            // yields 5, 6, 10 and 5, 10, 9.
            for (uint32_t k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[n++] = k;
        }
    Emit(v, 16, idx, 54);
}

void DrawList2D::Triangles(const MeshVertex2D* verts, size_t nv, const uint32_t* indices, size_t ni,
                           const Texture* tex) {
    if (nv == 0 || ni < 3) return;
    if (alpha_ <= 0 && mask_ != Mask2D::WriteMask) return;
    int s = TextureSlot(tex);
    uint32_t base = uint32_t(vertices_.size());
    for (size_t i = 0; i < nv; ++i)
        vertices_.push_back(Make(verts[i].position.x, verts[i].position.y, verts[i].uv.x,
                                 verts[i].uv.y, verts[i].color, s));
    // Leftover indices that do not complete a triangle are ignored: 8 indices draw as 6.
    size_t whole = ni - ni % 3;
    for (size_t i = 0; i < whole; ++i) {
        if (indices[i] >= nv) {  // a bad index would read past the vertices: drop the mesh
            vertices_.resize(base);
            // indexCount has not grown for this mesh yet, so the end of the batch is exactly where
            // the mesh's indices began.
            indices_.resize(batches_.back().firstIndex + batches_.back().indexCount);
            Log::Error("UI mesh index {} is out of range ({} vertices)", indices[i], nv);
            return;
        }
        indices_.push_back(base + indices[i]);
    }
    batches_.back().indexCount += uint32_t(whole);
    ++items_;
}

void DrawList2D::Glyph(FontAtlas& font, float pixelSize, uint32_t cp, Vec2 pen, Color c) {
    const Color cs[4] = {c, c, c, c};
    EmitGlyph(font, pixelSize, cp, pen, cs, nullptr);
}

void DrawList2D::GlyphColors(FontAtlas& font, float pixelSize, uint32_t cp, Vec2 pen,
                             const Color corners[4], Rect2D area) {
    EmitGlyph(font, pixelSize, cp, pen, corners, &area);
}

void DrawList2D::EmitGlyph(FontAtlas& font, float pixelSize, uint32_t cp, Vec2 pen,
                           const Color cs[4], const Rect2D* area) {
    const wh::Glyph& g = font.GetGlyph(cp, pixelSize);
    if (g.w <= 0 || g.h <= 0 || (alpha_ <= 0 && mask_ != Mask2D::WriteMask)) return;
    int s = TextureSlot(font.AtlasTexture());
    float k = g.scale;
    // The pen sits on the baseline and y points down, so the bearing is subtracted: pen y 100,
    // bearingY 20 and scale 0.5 put the top at 90.
    Rect2D d{pen.x + g.bearingX * k, pen.y - g.bearingY * k, g.w * k, g.h * k};
    // Without an area every corner has its own colour as given (one flat colour for text).
    auto C = [&](int corner, float x, float y) {
        return area ? CornerBlend(cs, *area, x, y) : cs[corner];
    };
    const Vertex2D v[4] = {Make(d.x, d.y, g.u0, g.v0, C(0, d.x, d.y), s),
                           Make(d.x + d.w, d.y, g.u1, g.v0, C(1, d.x + d.w, d.y), s),
                           Make(d.x + d.w, d.y + d.h, g.u1, g.v1, C(2, d.x + d.w, d.y + d.h), s),
                           Make(d.x, d.y + d.h, g.u0, g.v1, C(3, d.x, d.y + d.h), s)};
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    Emit(v, 4, idx, 6);
}

// Returns the width the pen travelled. Glyphs without an image draw nothing but still advance it,
// and a newline gets no special treatment.
float DrawList2D::Text(FontAtlas& font, float pixelSize, std::string_view utf8, Vec2 origin,
                       Color c) {
    float pen = origin.x;
    for (size_t i = 0; i < utf8.size();) {
        // The loop has no step of its own and relies on DecodeUtf8 to move i past the bytes it
        // read.
        uint32_t cp = DecodeUtf8(utf8, i);
        Glyph(font, pixelSize, cp, {pen, origin.y}, c);
        const wh::Glyph& g = font.GetGlyph(cp, pixelSize);
        pen += g.advance * g.scale;
    }
    return pen - origin.x;
}

}  // namespace wh
