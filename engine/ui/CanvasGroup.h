#pragma once
// A fading group: an alpha that multiplies everything under it, a flag that decides whether
// the group catches pointer input (off: raycasts pass through the whole subtree), and an
// interactable flag (off: buttons under it do not react).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace wh {

class CanvasGroup : public UiBehaviour {
  public:
    Role UiRole() const override { return Role::Group; }
    /// Alpha applied to the whole subtree, 0 to 1.
    float Alpha() const { return alpha_; }
    /// Clamped to [0, 1]; NaN is ignored.
    void SetAlpha(float a);
    /// Whether the group catches pointer input.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    /// Off: raycasts pass through the whole subtree.
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    /// Whether buttons under the group react.
    bool Interactable() const { return interactable_; }
    /// Off: buttons under the group do not react.
    void SetInteractable(bool on) { interactable_ = on; }

  private:
    float alpha_ = 1;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

/// A clipping rectangle: children draw and catch input only inside this element's rectangle.
class RectMask : public UiBehaviour {
  public:
    Role UiRole() const override { return Role::Mask; }
};

/// A two-colour gradient over a graphic on the same object; on while the component is enabled.
class Gradient : public Component {
  public:
    enum class Direction { Vertical, Horizontal };
    /// Vertical (top to bottom) or horizontal (left to right).
    Direction GetDirection() const { return direction_; }
    /// Sets the direction.
    void SetDirection(Direction d);
    /// First colour: top (vertical) or left (horizontal).
    Color Color1() const { return color1_; }
    /// Second colour: bottom (vertical) or right (horizontal).
    Color Color2() const { return color2_; }
    /// Sets both colours (multiplied with the graphic's colour).
    void SetColors(Color first, Color second);

  private:
    Direction direction_ = Direction::Vertical;
    Color color1_ = Color::White(), color2_ = Color::Black();
};

}  // namespace wh
