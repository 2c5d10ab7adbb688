#pragma once
// The GL entry points the backend calls: libepoxy on the desktop, the GLES 3.0 headers in
// the browser (WebGL2). The build picks the matching GlContext*.cpp.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace wh::gl {

/// True when the current context speaks OpenGL ES (WebGL2 included), not desktop OpenGL.
bool ContextIsEs();
/// The current context's version as major × 10 + minor (33 for OpenGL 3.3).
int ContextVersion();

}  // namespace wh::gl
