#pragma once
// The clear countdown: CLEAR_COUNT_TIME seconds of frame time during which the clear
// condition must hold. A piece that stops being marked is tolerated for CLEAR_GRACE_TIME
// before the count goes back to its start. Plain state, no scene: the controller steps it
// once per frame and shows the band it is in.
#include "play/Const.h"

namespace wordhook {

struct ClearCountdown {
    /// Seconds left; CLEAR_COUNT_TIME when idle.
    float clearCount = Const::CLEAR_COUNT_TIME;
    /// Seconds the count has run while not every piece was marked.
    float graceCount = 0;

    /// Back to the start (a piece is held, or the condition is gone); the grace time keeps
    /// its value.
    void Hold() { clearCount = Const::CLEAR_COUNT_TIME; }
    /// One frame of `dt` seconds. `isCheckClear` is the clear condition of the last check,
    /// `allMarked` whether every piece is marked now. True when the count ran out in this
    /// step (it went below 0): the stage clears.
    bool Step(bool isCheckClear, bool allMarked, float dt);
    /// The numeral shown for `clearCount`: 3 in [2, 3), 2 in [1, 2), 1 in [0, 1), else 0 (none).
    static int Band(float clearCount);
};

}  // namespace wordhook
