#pragma once
// Spins its object continuously about an axis of the object's own space, on scaled game
// time: it stands still while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace wordhook {

class AutoRotate : public wh::Component {
  public:
    wh::Vec3 axis{0, 0, 1};  ///< in the object's local space; need not be unit length
    float angle = 0;         ///< degrees per second, counter-clockwise about `axis`

    /// The turn about `axis` (normalised) by `degrees`; no turn for a zero or non-finite axis.
    static wh::Quat AxisTurn(wh::Vec3 axis, float degrees);

    void Update() override;
};

}  // namespace wordhook
