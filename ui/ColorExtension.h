#pragma once
// Colour helpers.
#include "engine/core/Math.h"

namespace wordhook {

class ColorExtension {
  public:
    /// The colour with red, green and blue unchanged and alpha `a`.
    static wh::Color SetA(wh::Color color, float a) {
        color.a = a;
        return color;
    }
};

}  // namespace wordhook
