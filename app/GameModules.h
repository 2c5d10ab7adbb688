#pragma once
// Where the game's modules join the runtime: scenes, templates, resources, hooks, driver
// commands and state sections, subcommands, and the window's drawing.
#include "app/CommandLine.h"
#include "engine/core/Runtime.h"

namespace wh {
class Window;
}

namespace wordhook {

namespace GameModules {
/// Registers every module with the runtime; non-zero (after a message) stops start-up.
int Register(wh::Runtime& rt, const Options& o);
/// Ends the outside services and closes the preference store (its last flush). Called once
/// the runtime has shut down and before main returns; safe when Register never ran.
void Shutdown();
/// Runs `wordhook SUBCOMMAND …`; returns the exit code.
int RunSubcommand(const Options& o, const wh::RuntimeConfig& cfg);
/// Steps o.frames frames and writes the last one to o.screenshot.
int Screenshot(wh::Runtime& rt, const Options& o);
/// Lets modules listen to the window (input, renderer); false (after a message) stops start-up.
bool AttachWindow(wh::Window& window);
/// Writes the preference store and the analytics queue now and makes the data folder
/// durable (a browser page being hidden may be dropped without another frame).
void SaveEverything();
/// Draws a window frame; false when nothing drew (the window then clears).
bool DrawWindowFrame(wh::Window& window);
}  // namespace GameModules

}  // namespace wordhook
