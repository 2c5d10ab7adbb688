#pragma once
// Where the game's modules join the runtime, in order, behind the content gate: scenes,
// templates, resources, hooks, driver commands and state sections, the services and the
// renderer.
#include "app/CommandLine.h"
#include "engine/core/Runtime.h"

namespace wordhook {

namespace GameModules {
/// Registers every module with the runtime; non-zero (after a message) stops start-up.
int Register(wh::Runtime& rt, const Options& o);
/// Registers every module's content types and checks: what a start and the content check
/// know of the content.
void RegisterContentTypes();
/// Ends the outside services and closes the preference store (its last flush). Called once
/// the runtime has shut down and before main returns; safe when Register never ran.
void Shutdown();
/// Writes the preference store and the analytics queue now and makes the data folder
/// durable (a browser page being hidden may be dropped without another frame).
void SaveEverything();
}  // namespace GameModules

}  // namespace wordhook
