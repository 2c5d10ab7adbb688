#include "engine/render/UiRenderer.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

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

namespace {

// The UI's 2D list, kept from frame to frame for each run of canvases of one sort order (the
// canvases that share a layer) and drawn again only when something it shows changed: one of
// its canvases' subtrees (the change stamps), the canvases in the run, a cut-out's tree in
// another canvas, a mesh that rebuilds itself, or the loaded art. Appending a kept run gives
// the very list drawing its items again would, so what reaches the backend never differs.
class UiCanvasCache {
  public:
    void Draw(DrawList2D& out);

  private:
    struct Run {
        int order = 0;
        std::vector<Handle<Canvas>> canvases;
        std::vector<Handle<Object>> watched;      // roots of the trees its cut-outs lie in
        std::vector<Handle<MeshGraphic>> meshes;  // refreshed before every check
        uint64_t builtAt = 0;                     // the change clock when it was drawn
        uint32_t assets = 0;                      // Assets::Generation then
        bool built = false;
        DrawList2D drawn;
    };
    bool Matches(const Run& run, size_t first, size_t count) const;
    bool Changed(Run& run);
    void Build(Run& run);
    std::vector<Canvas*> canvases_;
    std::vector<Run> runs_;
    UiDrawList items_;  // the run being drawn
};

bool UiCanvasCache::Matches(const Run& run, size_t first, size_t count) const {
    if (run.canvases.size() != count || run.order != canvases_[first]->SortOrder()) return false;
    for (size_t i = 0; i < count; ++i)
        if (run.canvases[i].Raw() != canvases_[first + i] || !run.canvases[i].Live()) return false;
    return true;
}

bool UiCanvasCache::Changed(Run& run) {
    if (!run.built || run.assets != Assets::Generation()) return true;
    // A mesh that rebuilds itself from its rectangle or settings marks its object changed.
    for (auto& m : run.meshes)
        if (MeshGraphic* mesh = m.Get()) mesh->RefreshMesh();
    for (auto& c : run.canvases)
        if (c->GetObject()->SubtreeStamp() > run.builtAt) return true;
    for (auto& w : run.watched)
        if (!w.Live() || w->SubtreeStamp() > run.builtAt) return true;
    return false;
}

void UiCanvasCache::Build(Run& run) {
    static thread_local std::vector<Canvas*> members;
    members.clear();
    for (auto& c : run.canvases) members.push_back(c.Get());
    UiSystem::BuildDrawList(members.data(), members.size(), items_);
    run.drawn.Clear();
    DrawUiItems(items_, run.drawn);
    run.meshes.clear();
    run.watched.clear();
    for (const UiDrawItem& it : items_.items)
        if (it.kind == Graphic::Kind::Mesh)
            run.meshes.push_back(const_cast<Graphic*>(it.graphic)->HandleAs<MeshGraphic>());
    for (const UiCutOutShape& cut : items_.cutOuts) {
        Object* root = const_cast<Object*>(cut.object);
        while (root->Parent()) root = root->Parent();
        run.watched.push_back(root->GetHandle());
    }
    // Read after drawing: what drawing itself brought up to date (a mesh) is in the list.
    run.builtAt = Object::ChangeClock();
    run.assets = Assets::Generation();
    run.built = true;
}

void UiCanvasCache::Draw(DrawList2D& out) {
    UiSystem::ForceLayout();
    Canvas::Collect(canvases_);
    size_t runs = 0;
    for (size_t first = 0; first < canvases_.size(); ++runs) {
        size_t count = 1;
        while (first + count < canvases_.size() &&
               canvases_[first + count]->SortOrder() == canvases_[first]->SortOrder())
            ++count;
        if (runs == runs_.size()) runs_.emplace_back();
        Run& run = runs_[runs];
        if (!Matches(run, first, count)) {
            run.order = canvases_[first]->SortOrder();
            run.canvases.clear();
            for (size_t i = 0; i < count; ++i)
                run.canvases.push_back(canvases_[first + i]->HandleAs<Canvas>());
            run.built = false;
        }
        if (Changed(run)) Build(run);
        if (out.CanAppend(run.drawn)) {
            out.Append(run.drawn);
        } else {  // the layer goes on from what was drawn before: draw the items into it
            static thread_local std::vector<Canvas*> members;
            members.assign(canvases_.begin() + long(first),
                           canvases_.begin() + long(first + count));
            UiSystem::BuildDrawList(members.data(), members.size(), items_);
            DrawUiItems(items_, out);
        }
        first += count;
    }
    runs_.resize(runs);
}

}  // namespace

int InstallUiDrawing(RenderSystem& renderer) {
    auto cache = std::make_shared<UiCanvasCache>();
    return renderer.AddSource2D([cache](DrawList2D& out) { cache->Draw(out); });
}

}  // namespace wh
