#pragma once
// Ease curves: map the linear progress t in [0, 1] of a tween to its eased progress.
// Every curve gives 0 at t = 0 and 1 at t = 1; back and elastic overshoot in between.
namespace wh {

enum class Ease {
    Unset,  ///< the engine's default ease (DEFAULT_EASE)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

/// The ease used by every tween on which none is set: fast start, gentle stop.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

/// Eased progress for linear progress t (clamped to [0, 1]); Unset means DEFAULT_EASE.
float EvaluateEase(Ease ease, float t);
/// The curve's name as written in content ("Linear", "OutBack", …).
const char* EaseName(Ease ease);
/// Parses a curve name; false (and `out` unchanged) when unknown.
bool ParseEase(const char* name, Ease& out);

}  // namespace wh
