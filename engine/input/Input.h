#pragma once
// The input layer: the touches of this frame, the pointer, the UI's pointer stream and the
// gesture notices. Adapters (SDL, the driver's script) queue raw events at any time on the
// main thread; the runtime's input phase (FramePhase::Input) turns them, in order, into
// touches, pointer events and gesture notices, then sends the frame's one Transformed
// notice. Everything here runs on the main thread.
#include "engine/input/Gesture.h"
#include "engine/input/PointerNotice.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace wh {

class Component;
class Runtime;

/// Where a raw finger comes from; keys are unique within one source.
enum class InputSource { Script, Touchscreen, Mouse };

class Input {
  public:
    using PointerFn = std::function<void(const PointerNotice&)>;
    using GestureFn = std::function<void(const Gesture&)>;

    // ---- set-up ----
    /// Hooks the input phase and focus changes of `rt` (once per runtime; again after Reset).
    /// When `rt` shuts down, the input layer resets itself.
    static void Attach(Runtime& rt);
    /// Forgets touches, queued events, listeners and sources, and detaches (tests).
    static void Reset();
    /// Turns the debug log line written for every gesture notice on or off (on by default).
    static void SetLogNotices(bool on);

    // ---- this frame's state (valid after the input phase) ----
    /// Number of touches of this frame, the ones that ended in it included.
    static int TouchCount();
    /// The touch at `index` in the order the fingers touched down (0 = the oldest);
    /// asserts that index < TouchCount().
    static Touch GetTouch(int index);
    /// Every touch of this frame, oldest first (the reference is valid until the next input phase).
    static const std::vector<Touch>& Touches();
    /// True while a finger is down (a touch that has not ended).
    static bool PointerDown();
    /// The first touch's position in reference pixels; with no touch, where the last one
    /// was when it left (so a release can still be tested against the tray).
    static Vec2 PointerPosition();
    /// True while the two-finger transform runs.
    static bool TransformActive();

    // ---- listeners (called in the input phase, in the order they were added) ----
    /// Adds a listener of the pointer stream (the primary finger only); returns an id.
    static int AddPointerListener(PointerFn fn);
    /// As above, called only while `owner` is active and enabled, dropped once it is destroyed.
    static int AddPointerListener(Component& owner, PointerFn fn);
    /// Removes a pointer listener; safe from inside a listener, unknown ids are ignored.
    static void RemovePointerListener(int id);
    /// Adds a listener of every gesture notice; returns an id.
    static int AddGestureListener(GestureFn fn);
    /// As above, called only while `owner` is active and enabled, dropped once it is destroyed.
    static int AddGestureListener(Component& owner, GestureFn fn);
    /// Calls the handler's operation for each notice while `owner` is active and enabled;
    /// `handler` must live as long as `owner` (usually they are the same object).
    static int AddGestureHandler(Component& owner, GestureHandler& handler);
    /// Removes a gesture listener or handler; safe from inside a listener, unknown ids are ignored.
    static void RemoveGestureListener(int id);

    // ---- adapters: raw events, queued now and handled in the next input phase ----
    /// Queues a finger event (phase Began, Moved or Ended) at `pos` in reference pixels.
    /// False, and nothing queued, when the phase does not fit (Began for a key already
    /// down, Moved/Ended for one that is not), the phase is another, or pos is not finite.
    static bool QueueTouch(InputSource source, int64_t key, TouchPhase phase, Vec2 pos);
    /// True when the key is down as of the events queued so far.
    static bool IsDown(InputSource source, int64_t key);
    /// The key's position as of the events queued so far; empty when it is not down.
    static std::optional<Vec2> QueuedPosition(InputSource source, int64_t key);
    /// The source's keys that are down as of the events queued so far, oldest first.
    static std::vector<int64_t> DownKeys(InputSource source);
    /// Queues the start of a virtual turn (desktop turning); ignored when one is running.
    static void QueueTurnBegin();
    /// Queues degrees of virtual turn (counter-clockwise positive); begins one if needed.
    static void QueueTurn(float degrees);
    /// Queues the end of the virtual turn; ignored when none is running.
    static void QueueTurnEnd();
    /// True when a virtual turn runs as of the events queued so far.
    static bool TurnQueued();
    /// Queues the loss of every finger and of the virtual turn (focus lost): the touches
    /// end as Canceled, the transform completes and the release comes.
    static void CancelAll();
    /// Adds a function run at the start of every input phase with the frame's real time
    /// step, before the queue is handled (held keys, idle timers); returns an id.
    static int AddFrameSource(std::function<void(double dt)> fn);
    /// Removes a frame source; unknown ids are ignored.
    static void RemoveFrameSource(int id);

    /// The input phase: ends last frame's touches, runs the frame sources, handles the
    /// queue and sends the frame's Transformed notice. The runtime calls it; tests may too.
    static void ProcessFrame(double dt);
};

}  // namespace wh
