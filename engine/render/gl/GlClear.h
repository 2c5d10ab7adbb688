#pragma once
// Clears the current GL framebuffer to a colour (the window's fallback frame).
#include "engine/core/Math.h"

namespace wh::gl {
/// Clears colour and depth of the current context's framebuffer; call with a current context.
void ClearFrame(Color c, int width, int height);
}  // namespace wh::gl
