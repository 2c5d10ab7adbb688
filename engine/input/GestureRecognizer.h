#pragma once
// Turns finger downs, moves and ups (and the desktop's virtual turns) into gesture
// notices. Pure logic: no SDL, no runtime; Input feeds it in the frame's input phase.
//
// - Pressed when the first finger touches an empty screen, Released when the last leaves.
// - The two-finger transform runs while at least two fingers are down or a virtual turn
//   (mouse right-drag, wheel, Q/E) is active. Its rotation is the change of the angle of
//   the line between the two oldest fingers, counter-clockwise positive as seen on screen.
// - Rotation is summed and sent as one Transformed notice at EndFrame (or just before
//   TransformCompleted), so a consumer that keeps only the latest value loses nothing.
//   A frame carries at most one Transformed notice; the only exception is a transform that
//   both starts and completes within a frame in which another one already sent its notice.
#include "engine/input/Gesture.h"

#include <functional>
#include <vector>

namespace wh {

class GestureRecognizer {
  public:
    using Sink = std::function<void(const Gesture&)>;

    /// The sink receives every notice, synchronously, in order.
    explicit GestureRecognizer(Sink sink = {}) : sink_(std::move(sink)) {}
    /// Replaces the receiver of the notices.
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    /// A finger touched down at `pos` (reference pixels); an id already down is ignored.
    void FingerDown(int id, Vec2 pos);
    /// A finger moved; unknown ids are ignored.
    void FingerMove(int id, Vec2 pos);
    /// A finger left the screen at `pos`; unknown ids are ignored.
    void FingerUp(int id, Vec2 pos);
    /// A virtual turn (desktop controls) begins; the transform starts if it is not running.
    void VirtualTurnBegin();
    /// Adds degrees (counter-clockwise positive) from a virtual turn; begins one if needed.
    void VirtualTurn(float degrees);
    /// The virtual turn ends; the transform completes unless two fingers still hold it.
    void VirtualTurnEnd();
    /// Sends this frame's Transformed notice, if the transform turned or moved.
    void EndFrame();
    /// Forgets every finger and the transform without sending notices (tests, restarts).
    void Reset();

    /// Fingers down now.
    int FingerCount() const { return int(fingers_.size()); }
    /// True between TransformStarted and TransformCompleted.
    bool TransformActive() const { return transformActive_; }
    /// True while a virtual turn holds the transform.
    bool VirtualTurnActive() const { return virtualActive_; }

    /// Angle in degrees of the line from a to b, screen points with y down, so that a
    /// counter-clockwise turn on screen increases it.
    static float LineAngle(Vec2 a, Vec2 b);
    /// d wrapped into [-180, 180).
    static float WrapDegrees(float d);

  private:
    struct Finger {
        int id;
        Vec2 pos;
    };
    Finger* Find(int id);
    void UpdatePair();
    void UpdateTransform();
    void Flush();
    void Send(GestureNotice n, float delta = 0);

    Sink sink_;
    std::vector<Finger> fingers_;  // in the order they touched down
    Vec2 lastPointer_;
    bool pairActive_ = false;
    int pairA_ = -1, pairB_ = -1;
    float pairAngle_ = 0;
    bool virtualActive_ = false;
    bool transformActive_ = false;
    float pending_ = 0;
    bool changed_ = false;
    bool sentThisFrame_ = false;
};

}  // namespace wh
