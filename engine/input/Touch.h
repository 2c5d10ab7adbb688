#pragma once
// One finger on the screen, as the input layer reports it for the current frame.
#include "engine/core/Math.h"

namespace wh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;    ///< small id, unique among the touches of this frame
    Vec2 position;       ///< reference pixels (1080×1920, origin top-left, y down)
    Vec2 deltaPosition;  ///< movement since the previous frame, reference pixels
    TouchPhase phase = TouchPhase::Began;
};

/// "began", "moved", "stationary", "ended" or "canceled".
inline const char* TouchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "?";
}

}  // namespace wh
