#include "engine/render/UiRenderer.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <set>
#include <string>

namespace wh {
namespace {

// The toolkit's local space has y up; the 2D list's rectangles have y down. Flipping y in
// the transform lets rectangles, nine-slices and text keep their usual orientation.
Transform2D Flipped(const Affine2& m) {
    return {m.a, m.b, -m.c, -m.d, m.tx, m.ty};
}
Transform2D Plain(const Affine2& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}
Rect2D FlipRect(const Rect& r) {
    return {r.x, -(r.y + r.h), r.w, r.h};
}

// A sprite by its content path; a missing one is reported once (content load names it
// first; this only keeps a broken frame from flooding the log).
std::shared_ptr<Sprite> SpriteFor(const std::string& path) {
    static auto* failed = new std::set<std::string>();
    if (path.empty() || failed->count(path)) return nullptr;
    std::string error;
    auto s = Assets::LoadSprite(path, error);
    if (!s) {
        Log::Error("{}", error);
        failed->insert(path);
    }
    return s;
}

// The graphic's sprite, looked up by name only when the graphic's art or the loaded sprites
// changed since the last frame; nullptr for none (a plain quad) or a missing one.
const Sprite* SpriteOf(const Graphic* g, const std::string* path) {
    if (!path || path->empty()) return nullptr;
    if (!g) return SpriteFor(*path).get();  // Assets keeps it alive
    Graphic::RenderSlot& slot = g->RenderCache();
    if (slot.generation != Assets::Generation()) {
        slot.resource = SpriteFor(*path);
        slot.generation = Assets::Generation();
    }
    return static_cast<const Sprite*>(slot.resource.get());
}

const Texture* TextureOf(const Sprite* s) {
    return s ? s->texture.get() : nullptr;
}

void DrawImage(const UiDrawItem& it, DrawList2D& out) {
    const Color flat[4] = {it.color, it.color, it.color, it.color};
    const Color* cs = it.gradient ? it.cornerColors : flat;
    const Sprite* sprite = SpriteOf(it.graphic, it.sprite);
    out.SetTransform(Flipped(it.toScreen));
    Rect2D r = FlipRect(it.localRect);
    if (sprite && it.sliced) {
        // The element's own border and natural size, drawn with the sprite's texture.
        const SliceBorder border{it.border.left, it.border.bottom, it.border.right, it.border.top};
        bool sized = it.spriteSize.x > 0 && it.spriteSize.y > 0;
        Vec2 size = sized ? it.spriteSize : Vec2{sprite->width, sprite->height};
        out.NineSliceColors(r, TextureOf(sprite), size, border, cs);
    } else {
        out.QuadColors(r, TextureOf(sprite), cs);
    }
}

void DrawText(const UiDrawItem& it, DrawList2D& out) {
    if (!it.text || !it.layout) return;
    // Both fonts live for the run: found by name once per label, not once per frame.
    Graphic::RenderSlot& slot = it.text->RenderCache();
    if (slot.generation == 0) {
        slot.kept[0] = Font::Get(it.text->FontPath());
        slot.kept[1] = FontAtlas::Get(it.text->FontPath());
        slot.generation = 1;
    }
    auto* metrics = static_cast<Font*>(slot.kept[0]);
    auto* atlas = static_cast<FontAtlas*>(slot.kept[1]);
    if (!metrics || !atlas) return;
    float size = it.text->FontSize();
    // A gradient blends over the label's rectangle, as it does over an image's.
    const Rect2D area = FlipRect(it.localRect);
    out.SetTransform(Flipped(it.toScreen));
    // Pen positions come from the toolkit's own metrics, so text sits where layout put it.
    for (const TextLine& line : it.layout->lines) {
        float pen = line.x;
        char32_t prev = 0;
        std::string_view s = line.text;
        for (size_t i = 0; i < s.size();) {
            char32_t cp = Font::NextCodePoint(s, i);
            if (prev) pen += metrics->Kerning(prev, cp, size);
            if (it.gradient)
                out.GlyphColors(*atlas, size, uint32_t(cp), {pen, -line.baseline}, it.cornerColors,
                                area);
            else
                out.Glyph(*atlas, size, uint32_t(cp), {pen, -line.baseline}, it.color);
            pen += metrics->Advance(cp, size);
            prev = cp;
        }
    }
}

void DrawMesh(const UiDrawItem& it, DrawList2D& out) {
    if (!it.vertices || !it.indices) return;
    // The gradient graphic's own tint is not applied to its vertices; fading still is.
    thread_local std::vector<MeshVertex2D> verts;
    thread_local std::vector<uint32_t> idx;
    verts.clear();
    idx.assign(it.indices->begin(), it.indices->end());
    for (const UiVertex& v : *it.vertices) {
        Color c = v.color;
        c.a *= it.color.a;
        verts.push_back({v.position, {0, 0}, c});
    }
    out.SetTransform(Plain(it.toScreen));
    out.Triangles(verts.data(), verts.size(), idx.data(), idx.size(), nullptr);
}

void DrawOne(const UiDrawItem& it, DrawList2D& out) {
    switch (it.kind) {
        case Graphic::Kind::Image:
            DrawImage(it, out);
            break;
        case Graphic::Kind::Text:
            DrawText(it, out);
            break;
        case Graphic::Kind::Mesh:
            DrawMesh(it, out);
            break;
    }
}

}  // namespace

void DrawUiItems(const UiDrawList& list, DrawList2D& out) {
    for (const UiDrawItem& it : list.items) {
        out.SetLayer(it.sortOrder);
        if (it.clipped) out.PushClip({it.clip.x, it.clip.y, it.clip.w, it.clip.h});
        if (it.cutOutCount > 0) {
            // Holes first (their sprite's shape, or their rectangle), then the item around them.
            out.SetMask(Mask2D::WriteMask);
            for (uint32_t k = it.cutOutBegin;
                 k < it.cutOutBegin + it.cutOutCount && k < list.cutOuts.size(); ++k) {
                const UiCutOutShape& c = list.cutOuts[k];
                out.SetTransform(Flipped(c.toScreen));
                out.Quad(FlipRect(c.localRect), TextureOf(SpriteOf(c.image, c.sprite)),
                         Color::White());
            }
            out.SetMask(Mask2D::OutsideMask);
            DrawOne(it, out);
            out.SetMask(Mask2D::None);
        } else {
            DrawOne(it, out);
        }
        if (it.clipped) out.PopClip();
    }
    out.ResetTransform();
}

int InstallUiDrawing(RenderSystem& renderer) {
    auto list = std::make_shared<UiDrawList>();
    return renderer.AddSource2D([list](DrawList2D& out) {
        UiSystem::BuildDrawList(*list);
        DrawUiItems(*list, out);
    });
}

}  // namespace wh
