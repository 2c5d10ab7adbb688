#pragma once
// The reference screen (1080×1920 pixels, origin top-left, y down) and the letterbox that
// fits it into a window or an image of any size.
#include "engine/core/ScreenMapping.h"

namespace wh {

struct Screen {
    static constexpr float REFERENCE_WIDTH = wh::REFERENCE_WIDTH;
    static constexpr float REFERENCE_HEIGHT = wh::REFERENCE_HEIGHT;
};

/// A rectangle in target pixels (origin bottom-left, as GL viewports are).
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The largest 9:16 rectangle centred in a `w`×`h` target (bars on the spare sides), as
/// ScreenMapping fits the reference screen.
Viewport Letterbox(int w, int h);

}  // namespace wh
