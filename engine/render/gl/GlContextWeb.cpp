#include "engine/render/gl/GlApi.h"

#include <cstdio>

namespace wh::gl {

bool ContextIsEs() {
    return true;  // WebGL2 is OpenGL ES 3.0
}

int ContextVersion() {
    // "OpenGL ES 3.0 (WebGL 2.0 …)"; a WebGL 1 context reads "OpenGL ES 2.0 …".
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!v || std::sscanf(v, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

}  // namespace wh::gl
