// What the page's scripts may ask the game in the browser build: the driver's state object,
// as the headless driver's `state` command prints it, and where a world point shows (the
// end-to-end test reads both).
#include "engine/core/Runtime.h"
#include "engine/driver/Driver.h"
#include "engine/render/RenderComponents.h"

#include <nlohmann/json.hpp>

#include <emscripten.h>
#include <string>

/// The state object as JSON text; valid until the next call. Main thread (the page's).
extern "C" EMSCRIPTEN_KEEPALIVE const char* wordhook_state() {
    static std::string text;
    text = wh::Driver::State().dump();
    return text.c_str();
}

/// A world point (z = 0) under the main camera (the lowest depth) as reference pixels
/// "[x,y]" (1080×1920, y down), so a test can put a finger where a world point shows; "null"
/// while no camera draws.
extern "C" EMSCRIPTEN_KEEPALIVE const char* wordhook_world_to_screen(double x, double y) {
    static std::string text;
    wh::Camera* cam = wh::Camera::Main();
    if (!cam) return "null";
    wh::Vec3 s = cam->WorldToScreenPoint({float(x), float(y), 0});
    text = nlohmann::json::array({s.x, s.y}).dump();
    return text.c_str();
}

/// 1 while the game has the app focus (a hidden page has lost it), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int wordhook_focused() {
    return wh::Runtime::Exists() && wh::Runtime::Get().Focused() ? 1 : 0;
}
