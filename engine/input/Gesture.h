#pragma once
// Gesture notices: press (the first finger touches the screen), release (the last finger
// leaves) and the two-finger transform (started, changed, completed).
#include "engine/core/Math.h"

namespace wh {

enum class GestureNotice { Pressed, Released, TransformStarted, Transformed, TransformCompleted };

struct Gesture {
    GestureNotice notice = GestureNotice::Pressed;
    /// Transformed only: degrees turned since the previous Transformed notice of this
    /// transform, counter-clockwise positive (the sense of a positive body rotation). One
    /// Transformed notice per frame carries the sum of everything turned in that frame.
    float deltaRotation = 0;
    Vec2 position;       ///< the pointer (first touch) in reference pixels
    Vec2 center;         ///< the middle of the transform's two fingers (else the pointer)
    int touchCount = 0;  ///< fingers down after this notice
};

/// "pressed", "released", "transform started", "transformed", "transform completed".
inline const char* GestureNoticeName(GestureNotice n) {
    switch (n) {
        case GestureNotice::Pressed:
            return "pressed";
        case GestureNotice::Released:
            return "released";
        case GestureNotice::TransformStarted:
            return "transform started";
        case GestureNotice::Transformed:
            return "transformed";
        case GestureNotice::TransformCompleted:
            return "transform completed";
    }
    return "?";
}

/// Receiver of gesture notices with one operation per notice; subscribe it with
/// Input::AddGestureHandler. Notices arrive in the frame's input phase, before Update.
class GestureHandler {
  public:
    virtual ~GestureHandler() = default;
    /// The first finger touched the screen (anywhere, over UI too).
    virtual void OnPressed(const Gesture& /*g*/) {}
    /// The last finger left the screen (or every finger was cancelled).
    virtual void OnReleased(const Gesture& /*g*/) {}
    /// A two-finger transform (or a desktop turn) began.
    virtual void OnTransformStarted(const Gesture& /*g*/) {}
    /// The transform turned: g.deltaRotation degrees since the previous such notice.
    virtual void OnTransformed(const Gesture& /*g*/) {}
    /// The transform ended.
    virtual void OnTransformCompleted(const Gesture& /*g*/) {}
};

}  // namespace wh
