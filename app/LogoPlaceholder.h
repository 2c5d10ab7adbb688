#pragma once
// A stand-in picture for the start-up scene until its own content arrives: a gradient
// background, the logo, the title and a few lit tiles with scrolling decals.
#include "engine/core/Runtime.h"

namespace wordhook {

/// Builds the placeholder's objects into the scene being built.
void BuildLogoPlaceholder(wh::Scene& scene);

}  // namespace wordhook
