#pragma once
// "Logo", the start-up scene: sets analytics up, loads the player record and shows the logo.
// Until the start-up sequence exists it shows a stand-in picture: a gradient background, the
// logo, the title and a few lit tiles with scrolling decals.
#include "engine/core/Runtime.h"

namespace wordhook {

/// Builds the logo scene's objects into the scene being built.
void BuildLogoScene(wh::Scene& scene);
/// Registers "Logo" as the first scene of the list (build index 0).
int RegisterLogoScene(wh::Runtime& rt);

}  // namespace wordhook
