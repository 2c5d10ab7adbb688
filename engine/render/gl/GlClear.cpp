/*
 * Sets the viewport, then clears colour and depth; scissor and write masks still limit the clear.
 */
#include "engine/render/gl/GlClear.h"

#include "engine/render/gl/GlApi.h"

namespace wh::gl {
void ClearFrame(Color c, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
}  // namespace wh::gl
