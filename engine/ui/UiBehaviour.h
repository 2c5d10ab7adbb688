#pragma once
// Base of the UI components a layout walk looks at, so one cast per component tells the
// walk what it is (rectangle, graphic, fading group, mask).
#include "engine/core/Component.h"

namespace wh {

class UiBehaviour : public Component {
  public:
    enum class Role { Rect, Graphic, Group, Mask, Canvas };
    /// What the layout walk does with this component.
    virtual Role UiRole() const = 0;
};

}  // namespace wh
