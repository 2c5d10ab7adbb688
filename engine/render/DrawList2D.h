#pragma once
// The 2D draw list that screen-space drawing (the UI) feeds every frame: quads with a
// texture, vertex colours and a clip rectangle, nine-slice images, text runs, custom
// triangle meshes and cut-out masks, grouped into layers by sort order.
//
// Coordinates are reference pixels (1080×1920, origin top-left, y down). Items are drawn
// in the order they are added, layer by layer (lower order first). Consecutive items share
// one draw call while they use at most MAX_TEXTURES distinct textures and the same mask
// mode, so a screen of a few hundred elements costs a handful of draw calls.
#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace wh {

class FontAtlas;

struct Rect2D {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect2D&) const = default;
    /// The overlap of two rectangles (zero size when they do not overlap).
    Rect2D Intersect(const Rect2D& o) const;
};

/// One vertex as the backend receives it.
struct Vertex2D {
    float x, y;     ///< reference pixels
    float u, v;     ///< texture coordinates (v = 0 at the image's top row)
    uint32_t rgba;  ///< colour, 8 bits per channel, r in the lowest byte
    float tex;      ///< index into the batch's textures
    float clip[4];  ///< x0, y0, x1, y1 in reference pixels
};

/// A vertex as callers give it for custom meshes (gradient bands and the like).
struct MeshVertex2D {
    Vec2 position;  ///< reference pixels
    Vec2 uv;
    Color color = Color::White();
};

/// Cut-out masks: an overlay first draws its holes with WriteMask, then its dimming with
/// OutsideMask, which covers everything but the holes. The mask clears at every layer.
enum class Mask2D : uint8_t { None, WriteMask, OutsideMask };

struct Batch2D {
    static constexpr int MAX_TEXTURES = 8;
    uint32_t firstIndex = 0, indexCount = 0;
    const Texture* textures[MAX_TEXTURES] = {};
    int textureCount = 0;
    Mask2D mask = Mask2D::None;
    bool clearMask = false;  ///< a new set of holes starts here: forget the earlier ones
};

/// Maps item coordinates to reference pixels: p' = (a·x + c·y + tx, b·x + d·y + ty).
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// The transformed point.
    Vec2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
};

struct Layer2D {
    int order = 0;
    uint32_t firstBatch = 0, batchCount = 0;
};

class DrawList2D {
  public:
    /// Forgets everything (the renderer calls it at the start of every frame).
    void Clear();
    /// Following items go to the layer with this sort order (canvases' sort order).
    void SetLayer(int order);
    /// Clips following items to `r` intersected with the current clip.
    void PushClip(Rect2D r);
    /// Restores the clip before the matching PushClip.
    void PopClip();
    /// Multiplies the alpha of following items (fading groups nest).
    void PushAlpha(float a);
    /// Restores the alpha before the matching PushAlpha.
    void PopAlpha();
    /// Starting WriteMask after other modes begins a fresh set of holes.
    void SetMask(Mask2D m);
    /// Positions of following items go through `t` (rotated or scaled elements); the clip
    /// rectangle stays in reference pixels.
    void SetTransform(const Transform2D& t) { transform_ = t; }
    /// Back to reference pixels.
    void ResetTransform() { transform_ = {}; }

    /// A textured quad (nullptr texture: plain colour); `uv` picks a sub-rectangle.
    void Quad(Rect2D dst, const Texture* tex, Color c, Rect2D uv = {0, 0, 1, 1});
    /// A quad with one colour per corner: top-left, top-right, bottom-right, bottom-left.
    void QuadColors(Rect2D dst, const Texture* tex, const Color corners[4],
                    Rect2D uv = {0, 0, 1, 1});
    /// A quad turned by `degrees` (counter-clockwise on screen) about its centre.
    void QuadRotated(Rect2D dst, float degrees, const Texture* tex, Color c);
    /// A sprite stretched over `dst` keeping its border unscaled (nine-slice); borders
    /// shrink evenly when `dst` is smaller than they are. `borderScale` scales the border.
    void NineSlice(Rect2D dst, const Sprite& s, Color c, float borderScale = 1);
    /// The same with one colour per corner (top-left, top-right, bottom-right, bottom-left),
    /// blended across the slices (a gradient over a nine-slice image).
    void NineSliceColors(Rect2D dst, const Sprite& s, const Color corners[4],
                         float borderScale = 1);
    /// The same from its parts: `tex` is an image of `imageSize` pixels (a sprite's own size,
    /// which its texture's need not match) with `border` pixels kept unscaled.
    void NineSliceColors(Rect2D dst, const Texture* tex, Vec2 imageSize, const SliceBorder& border,
                         const Color corners[4], float borderScale = 1);
    /// One glyph with its pen at `pen` on the baseline (callers that place text themselves).
    void Glyph(FontAtlas& font, float pixelSize, uint32_t codepoint, Vec2 pen, Color c);
    /// The same with a gradient: each corner of the glyph takes the blend of `corners`
    /// (top-left, top-right, bottom-right, bottom-left of `area`) at its place in `area`, as a
    /// quad of `area` drawn with those corners would show there (a gradient over a label).
    void GlyphColors(FontAtlas& font, float pixelSize, uint32_t codepoint, Vec2 pen,
                     const Color corners[4], Rect2D area);
    /// Triangles of a custom mesh; indices refer to `verts`.
    void Triangles(const MeshVertex2D* verts, size_t vertexCount, const uint32_t* indices,
                   size_t indexCount, const Texture* tex);
    /// One line of text whose baseline starts at `baselineLeft`; returns its advance width.
    float Text(FontAtlas& font, float pixelSize, std::string_view utf8, Vec2 baselineLeft, Color c);

    /// True when Append(other) gives this list exactly what adding other's items here would:
    /// other starts a layer this list does not end with, and nothing here is left pushed,
    /// pending or set (a clip, an alpha, a mask about to start, a transform).
    bool CanAppend(const DrawList2D& other) const;
    /// Adds everything `other` holds after what this list holds, as if its items had been
    /// added here, and takes on its drawing state (layer, mask, transform). Check CanAppend
    /// first; `other` must have no clip or alpha left pushed. Nothing is done for an empty one.
    void Append(const DrawList2D& other);

    /// Vertices, indices, batches and layers for backends and tests.
    const std::vector<Vertex2D>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<Batch2D>& Batches() const { return batches_; }
    const std::vector<Layer2D>& Layers() const { return layers_; }
    /// Quads, glyphs and meshes added since Clear.
    size_t ItemCount() const { return items_; }

  private:
    int TextureSlot(const Texture* tex);
    void Emit(const Vertex2D* v, size_t nv, const uint32_t* idx, size_t ni);
    Vertex2D Make(float x, float y, float u, float v, Color c, int slot) const;
    void EmitGlyph(FontAtlas& font, float pixelSize, uint32_t cp, Vec2 pen, const Color cs[4],
                   const Rect2D* area);

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Batch2D> batches_;
    std::vector<Layer2D> layers_;
    std::vector<Rect2D> clips_;
    std::vector<float> alphas_;
    Rect2D clip_{-1e6f, -1e6f, 2e6f, 2e6f};
    Transform2D transform_;
    float alpha_ = 1;
    Mask2D mask_ = Mask2D::None;
    int order_ = 0;
    size_t items_ = 0;
    bool newBatch_ = true;
    bool clearNext_ = false;
};

/// The colour at (x, y) of a quad over `area` whose corners (top-left, top-right,
/// bottom-right, bottom-left) have the given colours: blended along both axes.
Color CornerBlend(const Color corners[4], Rect2D area, float x, float y);

/// Packs a colour into 8 bits per channel (r lowest), clamping each channel to 0..1.
uint32_t PackColor(Color c);

}  // namespace wh
