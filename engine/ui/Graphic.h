#pragma once
// Graphics: UI elements that draw (images, text labels, custom meshes). A graphic has a
// colour, a tint set by its button's feedback, and a raycast flag: raycasts find it when
// the flag is on, also at alpha 0 (an invisible catcher), unless a fading group above it
// stops catching input or the point lies in one of its cut-outs.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

#include <cstdint>
#include <memory>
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
    void SetTint(Color c);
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

    /// What the renderer resolved for this graphic (its sprite), kept from frame to frame so
    /// nothing is looked up by name while drawing. Only the renderer reads or writes it;
    /// `generation` 0 means not resolved yet, and the graphic resets it when its art changes.
    struct RenderSlot {
        std::shared_ptr<const void> resource;  ///< shared art (an image's sprite)
        void* kept[2] = {};                    ///< what lives for the whole run (a label's fonts)
        uint32_t generation = 0;
    };
    /// The renderer's slot (main thread, while drawing).
    RenderSlot& RenderCache() const { return renderSlot_; }

    void Awake() override;

  protected:
    /// Forgets what the renderer resolved (the art changed).
    void ResetRenderCache() { renderSlot_ = {}; }
    /// Records that what this graphic draws changed (every setter that changes it calls it).
    void Changed();

  private:
    friend class CutOut;
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    RectTransform* rect_ = nullptr;
    std::vector<Handle<CutOut>> cutOuts_;
    mutable RenderSlot renderSlot_;
};

}  // namespace wh
