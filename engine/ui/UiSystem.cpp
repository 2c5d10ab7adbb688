/*
 * Walks the object tree under each canvas, working out placement, alpha, input flags and clip from
 * parent to child, and hands each element to a visitor. Drawing, raycasts, Walk and Describe share
 * this walk, so what is hit matches what is drawn. Visits run in draw order, which Raycast
 * reverses to get the topmost first. Grids must be laid out before a walk for the placements to be
 * current; the frame hooks and the full BuildDrawList see to that, while the other walks use the
 * placements as they stand.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

#include <algorithm>

namespace wh {
namespace {

// Canvas space has its origin in the centre with y up, the screen at the top left with y down: (0,
// 0) goes to the middle of the screen, and y = REFERENCE_HEIGHT / 2 to screen y 0.
const Affine2 CANVAS_TO_SCREEN{
    1, 0, 0, -1, Canvas::REFERENCE_WIDTH / 2, Canvas::REFERENCE_HEIGHT / 2};

// Looks at all four corners because rotation can make any of them the extreme one: a 10 × 10
// square turned by 45 degrees needs a box about 14.1 wide.
Rect Bounds(const Vec2 c[4]) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Order: top left, top right, bottom right, bottom left, in local space with y up. The gradient
// colours in FillItem rely on it.
void Corners(const Affine2& m, const Rect& r, Vec2 out[4]) {
    out[0] = m.Apply({r.x, r.y + r.h});
    out[1] = m.Apply({r.x + r.w, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y});
    out[3] = m.Apply({r.x, r.y});
}

// Depth-first walk computing each element's placement from its parent's; inactive objects
// and their subtrees are skipped. A template so the hot loops inline their visitor.
template <class F>
void WalkObject(Object* o, const UiNode& parent, bool isRoot, F& visit) {
    if (!o->Live() || !o->ActiveInHierarchy()) return;
    // Starting from the parent's node passes down alpha, flags, clip and canvas. An object without
    // a rect also keeps the parent's size and matrix, so its children are placed as if it weren't
    // there.
    UiNode n = parent;
    n.object = o;
    n.rect = nullptr;
    n.graphic = nullptr;
    CanvasGroup* group = nullptr;
    bool mask = false;
    for (auto& c : o->Components()) {  // one cast per component tells its UI role
        auto* ub = c->As<UiBehaviour>();
        if (!ub || !c->Live()) continue;
        // The role decides the static_cast below, so a component must report the role of its real
        // type. The first rect and the first enabled graphic count, but the last enabled group.
        switch (ub->UiRole()) {
            case UiBehaviour::Role::Rect:
                if (!n.rect) n.rect = static_cast<RectTransform*>(ub);
                break;
            case UiBehaviour::Role::Graphic:
                if (!n.graphic && c->Enabled()) n.graphic = static_cast<Graphic*>(ub);
                break;
            case UiBehaviour::Role::Group:
                if (c->Enabled()) group = static_cast<CanvasGroup*>(ub);
                break;
            case UiBehaviour::Role::Mask:
                mask = mask || c->Enabled();
                break;
            case UiBehaviour::Role::Canvas:
                if (!isRoot) return;  // a nested canvas is walked as its own root
                break;
        }
    }
    if (n.rect) {
        if (isRoot) {
            n.size = {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
            n.pivot = {0.5f, 0.5f};
            n.toScreen = CANVAS_TO_SCREEN;
        } else {
            Vec2 pos;
            n.rect->Place(parent.size, parent.pivot, pos, n.size);
            n.pivot = n.rect->Pivot();
            // Right to left: the element's local space to its parent's, then the parent's to the
            // screen.
            n.toScreen = parent.toScreen * n.rect->LocalMatrix(pos);
        }
        // Local space has its origin at the pivot: a 100 × 40 element with pivot (0.5, 1) spans x
        // from -50 to 50 and y from -40 to 0.
        n.localRect = {-n.pivot.x * n.size.x, -n.pivot.y * n.size.y, n.size.x, n.size.y};
    }
    // Applied before the visit, so a group affects its own object as well as those below. Alphas
    // multiply (0.5 inside 0.5 gives 0.25), and a flag that is off stays off for the whole
    // subtree.
    if (group) {
        n.alpha *= group->Alpha();
        n.catchesInput = n.catchesInput && group->BlocksRaycasts();
        n.interactable = n.interactable && group->Interactable();
    }
    visit(n);
    // The mask's clip goes into the children's copy, so a mask's own graphic isn't cut by it.
    UiNode child = n;
    if (mask && n.rect) {
        Vec2 k[4];
        Corners(n.toScreen, n.localRect, k);
        Rect r = Bounds(k);
        // Nested masks narrow the clip to their overlap. The first mask has to replace it, since
        // an unclipped node's rect holds no real area to intersect with.
        child.clip = child.clipped ? child.clip.Intersect(r) : r;
        child.clipped = true;
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) WalkObject(o->Child(i), child, false, visit);
}

// The starting node acts as a full-screen parent, so children resolve against the reference size
// even if the canvas object has no rect.
template <class F>
void WalkCanvas(Canvas* c, F& visit) {
    UiNode root;
    root.canvas = c;
    root.size = {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    root.pivot = {0.5f, 0.5f};
    root.toScreen = CANVAS_TO_SCREEN;
    WalkObject(c->GetObject(), root, true, visit);
}

template <class F>
void WalkAll(F& visit) {
    // One buffer per nesting level, so a visitor may walk again without breaking this walk.
    static thread_local std::vector<Canvas*> buffers[4];
    static thread_local int depth = 0;
    std::vector<Canvas*> spare;
    // Picked before the guard raises the depth: the outermost walk takes buffers[0], one started
    // by its visitor buffers[1], and a fifth level falls back to the local vector.
    std::vector<Canvas*>& canvases = depth < 4 ? buffers[depth] : spare;
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(++x) {}
        ~Depth() { --d; }
    } guard(depth);
    Canvas::Collect(canvases);
    for (Canvas* c : canvases) WalkCanvas(c, visit);
}

// The item borrows the sprite, text layout and mesh arrays by pointer, so the list must be used
// before those components change or are destroyed.
void FillItem(const UiNode& n, Graphic* g, UiDrawList& out) {
    UiDrawItem& it = out.items.emplace_back();
    it.kind = g->GetKind();
    it.object = n.object;
    it.graphic = g;
    it.sortOrder = n.canvas->SortOrder();
    it.toScreen = n.toScreen;
    it.localRect = n.localRect;
    Corners(n.toScreen, n.localRect, it.corners);
    it.bounds = Bounds(it.corners);
    Color c = g->GetColor() * g->Tint();
    c.a *= n.alpha;
    it.color = c;
    it.clipped = n.clipped;
    it.clip = n.clip;
    // Both gradient colours are multiplied by the final colour, so tint and inherited alpha still
    // apply. Following the corner order, vertical puts Color1 along the top and horizontal puts it
    // on the left.
    if (Gradient* gr = n.object->GetComponent<Gradient>(); gr && gr->Enabled()) {
        it.gradient = true;
        bool v = gr->GetDirection() == Gradient::Direction::Vertical;
        Color a = gr->Color1() * c, b = gr->Color2() * c;
        it.cornerColors[0] = a;
        it.cornerColors[1] = v ? a : b;
        it.cornerColors[2] = b;
        it.cornerColors[3] = v ? b : a;
    }
    switch (it.kind) {
        case Graphic::Kind::Image: {
            auto* img = static_cast<Image*>(g);
            it.sprite = &img->Sprite();
            it.sliced = img->GetType() == Image::Type::Sliced;
            it.border = img->SliceBorder();
            it.spriteSize = img->NaturalSize();
            break;
        }
        case Graphic::Kind::Text:
            it.text = static_cast<Text*>(g);
            it.layout = &it.text->Layout();
            break;
        case Graphic::Kind::Mesh: {
            auto* mesh = static_cast<MeshGraphic*>(g);
            mesh->RefreshMesh();  // changed since the frame's updates (a tween): drawn as it is now
            it.vertices = &mesh->Vertices();
            it.indices = &mesh->Indices();
            break;
        }
    }
    // Items share one cut-out array and keep an index range, since pointers into it would break
    // when it grows. With 3 shapes already stored, a graphic adding 2 gets begin 3 and count 2.
    it.cutOutBegin = uint32_t(out.cutOuts.size());
    for (auto& h : g->CutOuts()) {
        CutOut* cut = h.Get();
        if (!cut || !cut->IsActiveAndEnabled()) continue;
        RectTransform* rt = RectTransform::Of(cut->GetObject());
        if (!rt) continue;
        UiCutOutShape& s = out.cutOuts.emplace_back();
        s.object = cut->GetObject();
        // Taken from the cut-out's own transform, because it can sit elsewhere in the tree than
        // the graphic being drawn.
        s.toScreen = rt->LocalToScreen();
        s.localRect = rt->LocalRect();
        Corners(s.toScreen, s.localRect, s.corners);
        if (auto* im = cut->GetObject()->GetComponent<Image>()) {
            s.sprite = &im->Sprite();
            s.image = im;
        }
    }
    it.cutOutCount = uint32_t(out.cutOuts.size()) - it.cutOutBegin;
}

bool Under(const Object* o, const Object* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

}  // namespace

void UiSystem::Install(Runtime& rt) {
    rt.AddPhaseHook(FramePhase::Input, [](double) { UiEventSystem::DrainQueue(); });
    rt.AddPhaseHook(FramePhase::Render, [](double) { ForceLayout(); });
}

// Grids that don't need layout are skipped, so repeated calls in a frame cost little. The root
// itself counts as under the root.
void UiSystem::ForceLayout(Object* root) {
    for (GridLayout* g : GridLayout::All())
        if (g->IsActiveAndEnabled() && g->NeedsLayout() && (!root || Under(g->GetObject(), root)))
            g->LayoutNow();
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    ForceLayout();  // the renderer's hook may run before ours: lay out first either way
    static thread_local std::vector<Canvas*> canvases;
    Canvas::Collect(canvases);
    BuildDrawList(canvases.data(), canvases.size(), out);
}

void UiSystem::BuildDrawList(Canvas* const* canvases, size_t count, UiDrawList& out) {
    out.Clear();
    auto visit = [&out](const UiNode& n) {
        Graphic* g = n.graphic;  // one graphic per element
        // Skips elements that would be fully transparent. Raycast has no such test, so an
        // invisible element can still catch presses.
        if (!g || !n.rect || g->GetColor().a * g->Tint().a * n.alpha <= 0) return;
        FillItem(n, g, out);
    };
    for (size_t i = 0; i < count; ++i) WalkCanvas(canvases[i], visit);
}

void UiSystem::Raycast(Vec2 screen, std::vector<RaycastHit>& out) {
    out.clear();
    auto visit = [&](const UiNode& n) {
        if (!n.catchesInput || !n.rect) return;
        if (n.clipped && !n.clip.Contains(screen)) return;
        Graphic* g = n.graphic;
        if (!g || !g->RaycastTarget()) return;
        // The point is taken back into local space, so a rotated element is tested against its
        // true rectangle and not its screen box. The cheaper tests come first to avoid the matrix
        // inverse.
        if (!n.localRect.Contains(n.toScreen.Inverse().Apply(screen))) return;
        // A point inside a cut-out passes through to whatever lies below.
        if (g->InCutOut(screen)) return;
        out.push_back({g, n.object, n.canvas->SortOrder()});
    };
    WalkAll(visit);
    std::reverse(out.begin(), out.end());
}

void UiSystem::Walk(const std::function<void(const UiNode&)>& visit) {
    auto v = [&visit](const UiNode& n) { visit(n); };
    WalkAll(v);
}

// The walk can't be stopped early, so each call costs a full pass over every canvas; avoid it in
// loops over elements. `out` is left untouched when the element isn't found.
bool UiSystem::Describe(const Object* element, UiNode& out) {
    bool found = false;
    auto v = [&](const UiNode& n) {
        if (n.object == element) {
            out = n;
            found = true;
        }
    };
    WalkAll(v);
    return found;
}

// Expects a node filled by a walk. For one without a rect, this gives the box inherited from its
// parent.
Rect ScreenBounds(const UiNode& n) {
    Vec2 c[4];
    Corners(n.toScreen, n.localRect, c);
    return Bounds(c);
}

}  // namespace wh
