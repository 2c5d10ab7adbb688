#pragma once
// The UI system: the per-frame layout pass, the draw list for the renderer, raycasts and a
// walk over every element with its computed placement. Everything here runs headless.
//
// Frame: queued pointer events are routed at FramePhase::Input; layout (grids, scroll
// views) runs at the start of FramePhase::Render, before the renderer draws.
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"

#include <functional>
#include <vector>

namespace wh {

class Canvas;
class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
class Runtime;

/// An element as a walk sees it: placement and what it inherits from the groups above it.
struct UiNode {
    Object* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;  ///< the first enabled graphic on the object, if any
    Affine2 toScreen;            ///< local space to screen
    Rect localRect;
    Vec2 size, pivot;
    float alpha = 1;           ///< product of the fading groups' alphas above and on it
    bool catchesInput = true;  ///< no fading group above or on it stops catching input
    bool interactable = true;  ///< no fading group above or on it is non-interactable
    bool clipped = false;
    Rect clip;  ///< screen clip from masks above it
};

/// The screen-aligned box around an element's rectangle, reference pixels (its corners taken
/// through rotation and scale).
Rect ScreenBounds(const UiNode& n);

struct RaycastHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
    int sortOrder = 0;
};

class UiSystem {
  public:
    /// Adds the UI's frame hooks (pointer routing at Input, layout at Render) to the runtime.
    static void Install(Runtime& rt);
    /// Runs every active grid and scroll layout now (the forced layout pass); under `root`
    /// only when given.
    static void ForceLayout(Object* root = nullptr);
    /// Runs the layout pass, then fills `out` (cleared first, capacity kept) with the items to
    /// draw, in draw order. Call once per drawn frame (any time after the tween step).
    static void BuildDrawList(UiDrawList& out);
    /// The same for `count` active canvases only, in the order given, without the layout pass
    /// (the renderer redraws the canvases that changed).
    static void BuildDrawList(Canvas* const* canvases, size_t count, UiDrawList& out);
    /// Every element under the screen point whose raycast flag is on (also at alpha 0) and
    /// whose fading groups catch input, topmost first. `out` is cleared first.
    static void Raycast(Vec2 screen, std::vector<RaycastHit>& out);
    /// Visits every active element of every active canvas, in draw order.
    static void Walk(const std::function<void(const UiNode&)>& visit);
    /// The element's placement as a walk sees it (false when it is not under an active canvas).
    static bool Describe(const Object* element, UiNode& out);
};

}  // namespace wh
