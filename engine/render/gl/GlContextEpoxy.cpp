/*
 * Asks libepoxy about the current context; version 3.3 reads 33.
 */
#include "engine/render/gl/GlApi.h"

namespace wh::gl {

bool ContextIsEs() {
    return !epoxy_is_desktop_gl();
}

int ContextVersion() {
    return epoxy_gl_version();
}

}  // namespace wh::gl
