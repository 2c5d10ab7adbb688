#pragma once
// The reference screen (1080×1920 reference pixels, origin top-left, y down) and its fit
// into a window of any size: uniform scale, centred, bars on the spare sides.
#include "engine/core/Math.h"

namespace wh {

constexpr float REFERENCE_WIDTH = 1080.0f;
constexpr float REFERENCE_HEIGHT = 1920.0f;

struct ScreenMapping {
    float scale = 1;  ///< window units per reference pixel
    Vec2 offset;      ///< window position of the reference screen's top-left corner

    /// The fit of the reference screen into a window of w×h units (points or pixels; the
    /// same units come back). A window with no area gives scale 1 and no offset.
    static ScreenMapping ForWindow(float windowWidth, float windowHeight) {
        ScreenMapping m;
        if (!(windowWidth > 0) || !(windowHeight > 0) || !IsFinite(windowWidth) ||
            !IsFinite(windowHeight))
            return m;
        float sx = windowWidth / REFERENCE_WIDTH, sy = windowHeight / REFERENCE_HEIGHT;
        m.scale = sx < sy ? sx : sy;
        m.offset = {(windowWidth - REFERENCE_WIDTH * m.scale) * 0.5f,
                    (windowHeight - REFERENCE_HEIGHT * m.scale) * 0.5f};
        return m;
    }
    /// A window point in reference pixels; points on the bars fall outside 0..1080 × 0..1920.
    Vec2 WindowToReference(Vec2 p) const { return (p - offset) / scale; }
    /// A reference point in window units.
    Vec2 ReferenceToWindow(Vec2 p) const { return p * scale + offset; }
};

}  // namespace wh
