/*
 * Works out where a UI rectangle lies from its anchors, pivot, anchored position and size delta.
 * The setters store a value and report through Changed, which advances a counter shared by all
 * rectangles when a size may be affected. Readers go through Cached, which rebuilds its frame once
 * that counter or the hierarchy version has moved. Place turns the parent's frame into a pivot
 * position and size, LocalMatrix adds the object's scale and turn, and LocalToCanvas chains these
 * maps upwards; the screen queries all build on that chain.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/GridLayout.h"

#include <algorithm>

namespace wh {
namespace {
// Shared because a stretched child takes its size from its ancestors: one change anywhere makes
// every cached frame stale.
uint64_t g_sizes = 0;
}

uint64_t RectTransform::SizesVersion() {
    return g_sizes;
}

RectTransform* RectTransform::Of(const Object* o) {
    return o ? o->GetComponent<RectTransform>() : nullptr;
}

// A move passes false, since no cached frame holds a position; scrolling therefore leaves all
// cached sizes valid.
void RectTransform::Changed(bool size) {
    if (size) ++g_sizes;
    Object* o = GetObject();
    o->MarkChanged();
    if (GridLayout* g = o->Parent() ? o->Parent()->GetComponent<GridLayout>() : nullptr)
        g->SetDirty();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (SameBits(min, anchorMin_) && SameBits(max, anchorMax_)) return;
    anchorMin_ = min, anchorMax_ = max;
    Changed(true);
}

void RectTransform::SetPivot(Vec2 v) {
    if (SameBits(v, pivot_)) return;
    pivot_ = v;
    Changed(true);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (!IsFinite(v) || SameBits(v, anchoredPosition_)) return;
    anchoredPosition_ = v;
    Changed(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (!IsFinite(v) || SameBits(v, sizeDelta_)) return;
    sizeDelta_ = v;
    Changed(true);
}

// Solves the size formula in Place for the size delta. With anchors 0 and 1 across a parent 1080
// wide, a wanted width of 1000 stores -80. The result fits the parent's present size; stretched
// anchors still follow a later resize.
void RectTransform::SetSize(Vec2 size) {
    Vec2 ps, pp;
    ParentFrame(ps, pp);
    SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * ps.x,
                  size.y - (anchorMax_.y - anchorMin_.y) * ps.y});
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetAnchoredPosition({});
    SetSizeDelta({});
}

// Recurses through the parent's Size until it meets a canvas or a parent without a rectangle. The
// reference points into this object and is overwritten by the next rebuild.
const RectTransform::Frame& RectTransform::Cached() const {
    Frame& f = frame_;
    if (f.valid && f.hierarchy == Object::HierarchyVersion() && f.sizes == g_sizes) return f;
    const Object* o = GetObject();
    f.isCanvas = o->GetComponent<Canvas>() != nullptr;
    f.parent = f.isCanvas ? nullptr : Of(o->Parent());
    f.canvas = o->GetComponentInParent<Canvas>();
    if (f.parent) {
        f.parentSize = f.parent->Size();
        f.parentPivot = f.parent->Pivot();
    } else {
        // With no parent rectangle, the element is placed as if in a reference-sized one with a
        // centred pivot.
        f.parentSize = {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
        f.parentPivot = {0.5f, 0.5f};
    }
    Vec2 pos;
    if (f.isCanvas)
        f.size = {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    else
        Place(f.parentSize, f.parentPivot, pos, f.size);
    // Read after the parent's: working that out never changes either version.
    f.hierarchy = Object::HierarchyVersion();
    f.sizes = g_sizes;
    f.valid = true;
    return f;
}

void RectTransform::ParentFrame(Vec2& size, Vec2& pivot) const {
    const Frame& f = Cached();
    size = f.parentSize;
    pivot = f.parentPivot;
}

// For example, a parent 1080 wide with pivot 0.5 starts at x = -540. Both anchors at 1 give a
// reference point of 540, so an anchored x of -20 puts the pivot at 520.
void RectTransform::Place(Vec2 ps, Vec2 pp, Vec2& pivotPos, Vec2& size) const {
    size = {(anchorMax_.x - anchorMin_.x) * ps.x + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * ps.y + sizeDelta_.y};
    Vec2 pmin{-pp.x * ps.x, -pp.y * ps.y};
    Vec2 amin{pmin.x + anchorMin_.x * ps.x, pmin.y + anchorMin_.y * ps.y};
    Vec2 amax{pmin.x + anchorMax_.x * ps.x, pmin.y + anchorMax_.y * ps.y};
    Vec2 ref{amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
    pivotPos = ref + anchoredPosition_;
}

Affine2 RectTransform::LocalMatrix(Vec2 pivotPos) const {
    const Object* o = GetObject();
    Vec3 s = o->LocalScale();
    Quat q = o->LocalRotation();
    if (q.z == 0 && q.w == 1)
        return {s.x, 0, 0, s.y, pivotPos.x, pivotPos.y};  // no turn: skip the trig
    return Affine2::TRS(pivotPos, q.ZDegrees(), {s.x, s.y});
}

Vec2 RectTransform::Size() const {
    return Cached().size;
}

Rect RectTransform::LocalRect() const {
    const Frame& f = Cached();
    Vec2 s = f.size;
    // The canvas's origin is taken at its centre whatever its pivot field holds, matching the flip
    // in LocalToScreen.
    Vec2 pv = f.isCanvas ? Vec2{0.5f, 0.5f} : pivot_;
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Affine2 RectTransform::LocalToCanvas() const {
    const Frame& f = Cached();
    if (f.isCanvas) return {};
    Vec2 pos, size;
    // Placed afresh on each call, because a new anchored position does not invalidate the cached
    // frame.
    Place(f.parentSize, f.parentPivot, pos, size);
    Affine2 m = LocalMatrix(pos);
    if (f.parent) return f.parent->LocalToCanvas() * m;
    return m;
}

Affine2 RectTransform::LocalToScreen() const {
    // Canvas point (0, 0) lands on the screen's middle, and the canvas's top edge, half the height
    // up, on y = 0.
    Affine2 flip{1, 0, 0, -1, Canvas::REFERENCE_WIDTH / 2, Canvas::REFERENCE_HEIGHT / 2};
    return flip * LocalToCanvas();
}

void RectTransform::ScreenCorners(Vec2 out[4]) const {
    Rect r = LocalRect();
    Affine2 m = LocalToScreen();
    out[0] = m.Apply({r.x, r.y + r.h});
    out[1] = m.Apply({r.x + r.w, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y});
    out[3] = m.Apply({r.x, r.y});
}

Rect RectTransform::ScreenRect() const {
    Vec2 c[4];
    ScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x), x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y), y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenCenter() const {
    Rect r = LocalRect();
    return LocalToScreen().Apply({r.x + r.w / 2, r.y + r.h / 2});
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return LocalToScreen().Inverse().Apply(screen);
}

Canvas* RectTransform::GetCanvas() const {
    return Cached().canvas;
}

Vec3 RectTransform::WorldPosition() const {
    Vec2 s = LocalToScreen().Apply({0, 0});
    // Without a canvas there is no plane to project through, so the screen pixels themselves are
    // returned with z = 0.
    Canvas* c = GetCanvas();
    return c ? c->ScreenToWorld(s) : Vec3{s.x, s.y, 0};
}

void RectTransform::SetParentKeepScreen(Object* parent) {
    // These four must be read before SetParent: afterwards the same calls answer for the new
    // parent.
    Affine2 before = LocalToCanvas();
    Vec2 size = Size();
    Vec3 lossy = GetObject()->LossyScale();
    float worldDeg = GetObject()->WorldRotation().ZDegrees();
    GetObject()->SetParent(parent, false);
    // The new parent's frame: put the pivot where it was, with the same size and turn.
    Vec2 ps, pp;
    ParentFrame(ps, pp);
    Affine2 parentToCanvas{};
    if (RectTransform* prt = Of(parent)) parentToCanvas = prt->LocalToCanvas();
    Vec2 pivotInParent = parentToCanvas.Inverse().Apply(before.Apply({0, 0}));
    Object* o = GetObject();
    // Dividing by the parent's scale keeps the overall one: 2 under a parent at 4 becomes a local
    // 0.5. An axis where the parent's scale is 0 keeps the old overall value instead of dividing
    // by zero.
    Vec3 pl = parent ? parent->LossyScale() : Vec3{1, 1, 1};
    o->SetLocalScale({pl.x != 0 ? lossy.x / pl.x : lossy.x, pl.y != 0 ? lossy.y / pl.y : lossy.y,
                      pl.z != 0 ? lossy.z / pl.z : lossy.z});
    float parentDeg = parent ? parent->WorldRotation().ZDegrees() : 0;
    o->SetLocalRotation(Quat::FromZ(worldDeg - parentDeg));
    SetSizeDelta({size.x - (anchorMax_.x - anchorMin_.x) * ps.x,
                  size.y - (anchorMax_.y - anchorMin_.y) * ps.y});
    Vec2 pos, sz;
    Vec2 kept = anchoredPosition_;
    // With the position zeroed, Place yields the bare anchor reference point. The old value is put
    // back before the setter runs, so its unchanged-value check compares with the real position.
    anchoredPosition_ = {};
    Place(ps, pp, pos, sz);
    anchoredPosition_ = kept;
    SetAnchoredPosition(pivotInParent - pos);
}

}  // namespace wh
