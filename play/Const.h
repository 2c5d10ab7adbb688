#pragma once
// Gameplay constants of the play scene.
namespace wordhook {

struct Const {
    /// Pick-up test: the squared distance from the press to the piece must be below this.
    static constexpr float ALPHABET_CLICK_RADIUS = 1.0f;
    /// Seconds after its release during which the last released piece can be picked up again.
    static constexpr float ALPHABET_RELEASE_TIME = 3.0f;
    /// Length of the clear countdown, seconds.
    static constexpr float CLEAR_COUNT_TIME = 3.0f;
    /// Seconds for which the countdown tolerates a piece no longer marked as hanging.
    static constexpr float CLEAR_GRACE_TIME = 0.1f;
};

}  // namespace wordhook
