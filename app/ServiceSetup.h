#pragma once
// The outside services' set-up: the ad network with its house-ad screen, the remote
// configuration and the analytics store, made from the settings registry and installed for
// the game; they live for the run.
#include "engine/core/Runtime.h"

namespace wordhook::ServiceSetup {

/// Makes and installs the services; after the store has opened and the settings registered.
void Register(wh::Runtime& rt);
/// Writes the analytics queue now.
void Flush();
/// Ends the services; once the runtime has shut down (it has joined every worker). Safe
/// when Register never ran, and a second time.
void Shutdown();

}  // namespace wordhook::ServiceSetup
