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
    float Alpha() const { return alpha_; }
    /// Clamped to [0, 1]; NaN is ignored.
    void SetAlpha(float a);
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool Interactable() const { return interactable_; }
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
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    /// First colour: top (vertical) or left (horizontal).
    Color Color1() const { return color1_; }
    /// Second colour: bottom (vertical) or right (horizontal).
    Color Color2() const { return color2_; }
    void SetColors(Color first, Color second) { color1_ = first, color2_ = second; }

private:
    Direction direction_ = Direction::Vertical;
    Color color1_ = Color::White(), color2_ = Color::Black();
};

}  // namespace wh
