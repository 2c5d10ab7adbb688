#pragma once
// The scenes of the app's scene list, by name and build index.
#include "engine/core/Runtime.h"

namespace wordhook {

/// Registers "Logo" (build index 0), "GameScene", "StageSelectScene" and "SkinSelectScene".
void RegisterScenes(wh::Runtime& rt);

}  // namespace wordhook
