#pragma once
// Scripted input for the headless driver, through the same input layer as real fingers:
//   {"cmd":"touch","phase":"down"|"move"|"up","id":N,"x":X,"y":Y}  reference pixels; no frame
//   {"cmd":"rotate","degrees":D,"seconds":S}  with a finger held: a second finger turns
//       around the first by D degrees (counter-clockwise positive) over ceil(S × 60) frames,
//       one Transformed notice per frame, then lifts in one more frame
// and the "input" section of the state object. Focus comes from the driver's own "focus"
// command: Input cancels every finger when the runtime loses focus.
#include <cstdint>

#include "engine/core/Math.h"

namespace wh {

class ScriptedInput {
public:
    /// Distance of rotate's helper finger from the held finger, reference pixels.
    static constexpr float ROTATE_RADIUS = 200.0f;
    /// Largest turn of one helper finger move; bigger per-frame turns are split.
    static constexpr float MAX_STEP_DEGREES = 45.0f;

    /// Adds the "touch" and "rotate" commands and the "input" state section to the driver.
    static void Register();
    /// Queues a scripted finger event; false when it does not fit (see Input::QueueTouch).
    static bool Touch(const char* phase, int64_t id, Vec2 pos);
    /// Turns a second finger around the oldest held scripted finger and steps the frames
    /// (see above); false, and nothing done, when no scripted finger is held.
    static bool Rotate(float degrees, double seconds);
};

}  // namespace wh
