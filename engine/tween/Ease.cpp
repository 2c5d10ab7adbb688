/*
 * Computes eased progress from a curve and a linear t, and converts curves to and from their
 * names. InCurve holds the In shapes; EvaluateEase finds a curve's family by its place in the enum
 * and mirrors the In shape for Out and InOut. This relies on every family being listed as In, Out,
 * InOut from InSine on, and the name table follows the same order.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wh {
namespace {

constexpr float BACK = 1.70158f;

// Four parabolas that meet at 1, since n equals d * d. At t = 1/d the first gives 1 and the second
// 0.25 + 0.75 = 1; the added constants are the low points of the bounces.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * PI / 3)) + 1;
}

// "In" curve of a power family; Out and InOut are derived from it.
float InCurve(Ease family, float t) {
    switch (family) {
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::InQuad:
            return t * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::InExpo:
            return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10);
        case Ease::InCirc:
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::InBack:
            return (BACK + 1) * t * t * t - BACK * t * t;
        case Ease::InElastic:
            return InElastic(t);
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        default:
            return t;
    }
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    if (ease == Ease::Unset) ease = DEFAULT_EASE;
    if (ease == Ease::Linear || ease >= Ease::Count) return t;
    // OutQuad lies 4 past InSine: 4 / 3 * 3 = 3 selects InQuad and 4 % 3 = 1 the Out branch, so t
    // = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    int index = int(ease) - int(Ease::InSine);
    Ease in = Ease(int(Ease::InSine) + index / 3 * 3);
    switch (index % 3) {
        case 0:
            return InCurve(in, t);
        case 1:
            if (in == Ease::InElastic) return OutElastic(t);
            if (in == Ease::InBounce) return OutBounce(t);
            return 1 - InCurve(in, 1 - t);
        default:
            if (t < 0.5f) return InCurve(in, 2 * t) / 2;
            return 1 - InCurve(in, 2 - 2 * t) / 2;
    }
}

namespace {
// Indexed by enum value. The assert below checks the number of names, not their order.
const char* const NAMES[] = {
    "Unset",        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
    "InQuint",      "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",
    "OutCirc",      "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic",
    "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};
static_assert(sizeof(NAMES) / sizeof(NAMES[0]) == size_t(Ease::Count));
}  // namespace

const char* EaseName(Ease ease) {
    return ease < Ease::Count ? NAMES[int(ease)] : "Unset";
}

// The match is exact and case-sensitive, and name must not be null.
bool ParseEase(const char* name, Ease& out) {
    for (int i = 0; i < int(Ease::Count); ++i)
        if (std::strcmp(NAMES[i], name) == 0) {
            out = Ease(i);
            return true;
        }
    return false;
}

}  // namespace wh
