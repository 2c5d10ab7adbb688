#pragma once
// Graphics: UI elements that draw (images, text labels, custom meshes). A graphic has a
// colour, a tint set by its button's feedback, and a raycast flag: raycasts find it when
// the flag is on, also at alpha 0 (an invisible catcher), unless a fading group above it
// stops catching input or the point lies in one of its cut-outs.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

#include <vector>

namespace wh {

class CutOut;
class RectTransform;

class Graphic : public UiBehaviour {
  public:
    Role UiRole() const override { return Role::Graphic; }
    enum class Kind { Image, Text, Mesh };
    /// Which kind of graphic, for the renderer.
    virtual Kind GetKind() const = 0;

    /// The authored colour.
    Color GetColor() const { return color_; }
    /// Ignores non-finite channels.
    void SetColor(Color c);
    /// Multiplier set by a button's press/disabled feedback (white: none).
    Color Tint() const { return tint_; }
    /// Sets the tint (buttons do).
    void SetTint(Color c) { tint_ = c; }
    /// Whether raycasts find this graphic.
    bool RaycastTarget() const { return raycastTarget_; }
    /// Off: pointer input passes through this graphic.
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    /// The object's RectTransform (added at creation when missing).
    RectTransform* GetRectTransform() const { return rect_; }

    /// Cut-outs currently punched into this graphic (a dimming overlay), live ones only.
    const std::vector<Handle<CutOut>>& CutOuts() const { return cutOuts_; }
    /// True when the screen point lies in one of the cut-outs' shapes.
    bool InCutOut(Vec2 screen) const;

    void Awake() override;

  private:
    friend class CutOut;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    RectTransform* rect_ = nullptr;
    std::vector<Handle<CutOut>> cutOuts_;
};

}  // namespace wh
