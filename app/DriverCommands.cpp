/*
 * Keeps a fixed table that pairs driver command names with source paths, as plain data that runs
 * no command.
 */
#include "app/DriverCommands.h"

namespace wordhook::DriverCommands {

const std::vector<CommandFile>& Table() {
    const char* driver = "engine/driver/Driver.cpp";
    const char* fingers = "engine/driver/ScriptedInput.cpp";
    const char* ui = "engine/driver/UiDriver.cpp";
    const char* app = "app/AppDriver.cpp";
    // Built on the first call and kept until exit, so the returned reference stays valid for
    // callers.
    static const std::vector<CommandFile> table = {
        {"frames", driver},
        {"wait", driver},
        {"focus", driver},
        {"state", driver},
        {"quit", driver},
        {"touch", fingers},
        {"swipe", fingers},
        {"rotate", fingers},
        {"tap", ui},
        {"play", app},
        {"screenshot", app},
        {"drag", "play/PlayDriver.cpp"},
        {"shop", "skinselect/SkinSelectDriver.cpp"},
    };
    return table;
}

}  // namespace wordhook::DriverCommands
