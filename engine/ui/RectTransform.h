#pragma once
// The UI rectangle of an object: anchors and pivot in its parent's rectangle, an anchored
// position and a size delta (the usual game-UI layout model).
//
// Spaces: an element's local space has its origin at its pivot, x right, y up, in reference
// pixels; its parent's local space likewise. The rotation (about z) and scale come from the
// object's local rotation and scale. Canvas space is the local space of the canvas object
// (origin at the screen centre, y up); screen space is 1080×1920 reference pixels, origin
// top-left, y down.
#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace wh {

class Canvas;
class Object;

class RectTransform : public UiBehaviour {
  public:
    Role UiRole() const override { return Role::Rect; }
    /// The object's RectTransform, or nullptr.
    static RectTransform* Of(const Object* o);

    /// Lower-left anchor in the parent, 0 to 1 per axis.
    Vec2 AnchorMin() const { return anchorMin_; }
    /// Upper-right anchor in the parent, 0 to 1 per axis.
    Vec2 AnchorMax() const { return anchorMax_; }
    /// Pivot in its own rectangle, 0 to 1 per axis.
    Vec2 Pivot() const { return pivot_; }
    /// Pivot offset from the anchor reference point, pixels (y up).
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    /// Size beyond the anchors' span, pixels.
    Vec2 SizeDelta() const { return sizeDelta_; }
    /// Sets the lower-left anchor.
    void SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
    /// Sets the upper-right anchor.
    void SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }
    /// Sets both anchors.
    void SetAnchors(Vec2 min, Vec2 max);
    /// Sets the pivot.
    void SetPivot(Vec2 v);
    /// Ignores non-finite values (keeps the old position).
    void SetAnchoredPosition(Vec2 v);
    /// Ignores non-finite values.
    void SetSizeDelta(Vec2 v);
    /// Makes the rectangle `size` pixels whatever its anchors.
    void SetSize(Vec2 size);
    /// Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();

    /// Size in its own local pixels.
    Vec2 Size() const;
    /// Rectangle in local space: min corner relative to the pivot (y up) and size.
    Rect LocalRect() const;
    /// Map from local space to canvas space.
    Affine2 LocalToCanvas() const;
    /// Map from local space to screen space.
    Affine2 LocalToScreen() const;
    /// Corners on screen: top-left, top-right, bottom-right, bottom-left.
    void ScreenCorners(Vec2 out[4]) const;
    /// Screen bounding box of the corners.
    Rect ScreenRect() const;
    /// The screen point at the rectangle's centre.
    Vec2 ScreenCenter() const;
    /// A screen point in local space.
    Vec2 ScreenToLocal(Vec2 screen) const;
    /// The world position of the pivot, through its canvas's plane.
    Vec3 WorldPosition() const;
    /// The canvas this element belongs to (nearest ancestor-or-self), or nullptr.
    Canvas* GetCanvas() const;

    /// Moves under `parent` keeping its place and size on screen (anchors stay; the anchored
    /// position and size delta change). Call outside hierarchy walks.
    void SetParentKeepScreen(Object* parent);

    /// The pivot's position in the parent's local space and the size, for a parent of size
    /// `parentSize` and pivot `parentPivot`: the one layout rule every walk uses.
    void Place(Vec2 parentSize, Vec2 parentPivot, Vec2& pivotPos, Vec2& size) const;
    /// Local-to-parent map for a pivot position.
    Affine2 LocalMatrix(Vec2 pivotPos) const;

    /// Changes whenever any rectangle's anchors, pivot or size delta change: with the
    /// hierarchy's version, what tells the sizes kept between frames are still right.
    static uint64_t SizesVersion();

  private:
    // What Size and the walks above need from the tree, worked out once and kept until the
    // hierarchy or some rectangle's size changes.
    struct Frame {
        uint64_t hierarchy = 0, sizes = 0;  // the versions it was worked out at
        bool valid = false;
        bool isCanvas = false;            // this object is a canvas
        RectTransform* parent = nullptr;  // the parent's rectangle (none at a canvas)
        Canvas* canvas = nullptr;         // the nearest canvas at or above this object
        Vec2 parentSize, parentPivot;     // the rectangle this one is placed in
        Vec2 size;
    };
    const Frame& Cached() const;
    void ParentFrame(Vec2& size, Vec2& pivot) const;
    // Records a change: `size` for the anchors, pivot or size delta; a grid that places this
    // element lays it out again.
    void Changed(bool size);
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    mutable Frame frame_;
};

/// Canvas space to screen space (reference pixels, y down).
inline Vec2 CanvasToScreen(Vec2 p);
/// Screen space to canvas space.
inline Vec2 ScreenToCanvas(Vec2 s);

}  // namespace wh

#include "engine/ui/Canvas.h"

namespace wh {
inline Vec2 CanvasToScreen(Vec2 p) {
    return {p.x + Canvas::REFERENCE_WIDTH / 2, Canvas::REFERENCE_HEIGHT / 2 - p.y};
}
inline Vec2 ScreenToCanvas(Vec2 s) {
    return {s.x - Canvas::REFERENCE_WIDTH / 2, Canvas::REFERENCE_HEIGHT / 2 - s.y};
}
}  // namespace wh
