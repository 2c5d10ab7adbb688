#pragma once
// Scripted input for the headless driver, through the same input layer as real fingers:
//   {"cmd":"touch","phase":"down"|"move"|"up","id":N,"x":X,"y":Y}  reference pixels; no frame
//   {"cmd":"rotate","degrees":D,"seconds":S}  with a finger held: a second finger turns
//       around the first by D degrees (counter-clockwise positive) over ceil(S × 60) frames,
//       one Transformed notice per frame, then lifts in one more frame
//   {"cmd":"swipe","from":[X,Y],"to":[X,Y],"seconds":S}  a free finger goes down at `from`
//       (one frame), moves along the line to `to` once per frame over ceil(S × 60) frames (at
//       least one), then lifts (one more frame): scroll views and paged views see a real drag
// and the "input" section of the state object. Focus comes from the driver's own "focus"
// command: Input cancels every finger when the runtime loses focus.
#include "engine/core/Math.h"

#include <cstdint>

namespace wh {

class ScriptedInput {
  public:
    /// Distance of rotate's helper finger from the held finger, reference pixels.
    static constexpr float ROTATE_RADIUS = 200.0f;
    /// Largest turn of one helper finger move; bigger per-frame turns are split.
    static constexpr float MAX_STEP_DEGREES = 45.0f;

    /// Adds the "touch", "rotate" and "swipe" commands and the "input" state section to the driver.
    static void Register();
    /// Queues a scripted finger event; false when it does not fit (see Input::QueueTouch).
    static bool Touch(const char* phase, int64_t id, Vec2 pos);
    /// Turns a second finger around the oldest held scripted finger and steps the frames
    /// (see above); false, and nothing done, when no scripted finger is held.
    static bool Rotate(float degrees, double seconds);
    /// A tap for driver commands built on fingers (the UI's "tap"): a free scripted finger
    /// goes down at `pos`, one frame, up, one frame. Returns the finger id used.
    static int64_t Tap(Vec2 pos);
    /// A drag for driver commands built on fingers: a free scripted finger goes down at
    /// `from` (one frame), moves in a straight line to `to` over ceil(seconds × 60) frames
    /// (at least one), then lifts with one more frame unless `hold`. Returns the finger id.
    static int64_t Drag(Vec2 from, Vec2 to, double seconds, bool hold);
    /// The lowest scripted finger id that is not down.
    static int64_t FreeId();
};

}  // namespace wh
