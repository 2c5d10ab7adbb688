#pragma once
// Pointer routing. The input layer (and tests, and the driver's `tap`) report pointer events
// in screen reference pixels with a pointer id; the event system raycasts and delivers:
// - down: OnPointerDown to the nearest press handler from the topmost hit upwards; the
//   nearest drag handler from the same hit becomes the drag candidate
// - move: past DRAG_THRESHOLD pixels from the press, the candidate gets OnBeginDrag, then
//   OnDrag on every move; a drag that starts on an element that handles drags stays with it,
//   so a scroll view behind or above it never sees that drag
// - up: OnPointerUp to the press handler; OnEndDrag when dragging; otherwise OnPointerClick
//   to the nearest click handler of the press when the pointer is still over it
// Call the direct functions at the input step of the frame (or between frames in tests);
// Queue* functions wait for the next frame's input step.
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace wh {

class Object;

class UiEventSystem {
  public:
    static constexpr float DRAG_THRESHOLD = 10;  ///< reference pixels

    enum class Phase { Down, Move, Up };

    /// A pointer went down at `screen`.
    static void PointerDown(int pointerId, Vec2 screen);
    /// A pointer moved (ignored for a pointer that is not down).
    static void PointerMove(int pointerId, Vec2 screen);
    /// A pointer went up (ignored for a pointer that is not down).
    static void PointerUp(int pointerId, Vec2 screen);
    /// Cancels every pointer without clicks (app focus lost, scene change).
    static void CancelAll();
    /// Queues an event for the next input step.
    static void Queue(Phase phase, int pointerId, Vec2 screen);
    /// Routes the queued events (the input step calls it).
    static void DrainQueue();

    /// The topmost element under the point, or nullptr.
    static Object* TopmostHit(Vec2 screen);
    /// True while the pointer is down.
    static bool IsDown(int pointerId);
    /// True while the pointer drags something.
    static bool IsDragging(int pointerId);
    /// Forgets every pointer and queued event (tests).
    static void Reset();
};

}  // namespace wh
