#pragma once
// The pointer stream the UI routes: the primary finger (the one that touched an empty
// screen; the left mouse button counts as a finger) going down, moving and coming up.
#include "engine/core/Math.h"

namespace wh {

enum class PointerPhase { Down, Move, Up };

struct PointerNotice {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;       ///< the finger's Touch::fingerId
    Vec2 position;           ///< reference pixels (1080×1920, origin top-left, y down)
    Vec2 delta;              ///< movement since the previous event of this pointer
    bool cancelled = false;  ///< Up only: the finger was taken away (focus lost), not lifted
};

}  // namespace wh
