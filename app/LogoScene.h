#pragma once
// "Logo", the start-up scene: sets analytics up, loads the player record and shows the logo.
// Its screen is made of UI elements the driver sees by name: a gradient "background" behind
// the tiles' camera, and over them the bobbing "logoImage", the "titleText" on its
// "titlePanel", the "taglineText" and the turning "stars_0".."stars_2"; a few lit tiles with
// scrolling decals turn along the bottom as scene objects.
#include "engine/core/Runtime.h"

namespace wordhook {

/// Builds the logo scene's objects into the scene being built.
void BuildLogoScene(wh::Scene& scene);
/// Registers "Logo" as the first scene of the list (build index 0).
int RegisterLogoScene(wh::Runtime& rt);

}  // namespace wordhook
