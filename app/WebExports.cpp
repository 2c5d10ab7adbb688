// What the page's scripts may ask the game in the browser build: the driver's state object,
// as the headless driver's `state` command prints it (the end-to-end test reads it).
#include "engine/driver/Driver.h"

#include <emscripten.h>
#include <string>

/// The state object as JSON text; valid until the next call. Main thread (the page's).
extern "C" EMSCRIPTEN_KEEPALIVE const char* wordhook_state() {
    static std::string text;
    text = wh::Driver::State().dump();
    return text.c_str();
}
