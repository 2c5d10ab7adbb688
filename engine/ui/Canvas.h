#pragma once
// A canvas: the root of a UI tree, drawn over the whole 1080×1920 reference screen in the
// order of its sort order (scene canvases 0, the overlay OVERLAY_SORT_ORDER, an ad above it).
// Each canvas lies on a fixed world plane with a fixed canvas-pixel-to-world-unit scale, so
// screen points and world points convert both ways: world = planeOrigin + (canvas x, canvas y)
// × unitsPerPixel, where the screen centre is canvas (0, 0). The default (origin 0, 0.01 units
// per pixel) matches a camera of half-height 9.6 units looking at the origin.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace wh {

class Canvas : public UiBehaviour {
  public:
    Role UiRole() const override { return Role::Canvas; }
    static constexpr float REFERENCE_WIDTH = 1080;
    static constexpr float REFERENCE_HEIGHT = 1920;
    static constexpr int OVERLAY_SORT_ORDER = 1000;
    static constexpr int AD_SORT_ORDER = 2000;

    /// Draw and raycast order among canvases (higher: on top).
    int SortOrder() const { return sortOrder_; }
    /// Sets the sort order.
    void SetSortOrder(int order) { sortOrder_ = order; }
    /// World point under the screen centre.
    Vec3 PlaneOrigin() const { return planeOrigin_; }
    /// Moves the canvas plane (world units).
    void SetPlaneOrigin(Vec3 p) { planeOrigin_ = p; }
    /// World units per reference pixel.
    float UnitsPerPixel() const { return unitsPerPixel_; }
    /// Ignores values that are not finite and positive.
    void SetUnitsPerPixel(float u);

    /// A screen point (reference pixels) on this canvas's plane in world units.
    Vec3 ScreenToWorld(Vec2 screen) const;
    /// A world point projected onto the screen through this canvas's plane.
    Vec2 WorldToScreen(Vec3 world) const;

    /// Active canvases, lowest sort order first (ties: creation order).
    static void Collect(std::vector<Canvas*>& out);

    void Awake() override;
    void OnDestroy() override;

  private:
    int sortOrder_ = 0;
    Vec3 planeOrigin_{};
    float unitsPerPixel_ = 0.01f;
};

}  // namespace wh
