#pragma once
// The renderer's set-up: the art caches, the renderer itself, and for screenshots and
// --render gl the hidden offscreen window whose GL context it draws with.
#include "app/CommandLine.h"
#include "engine/core/Runtime.h"

namespace wordhook::RenderSetup {

/// Sets up the art and the renderer; joins after every module (its render-phase hook must be
/// the frame's last). Non-zero (after a message) when there is no GL context to draw with.
int Register(wh::Runtime& rt, const Options& o);
/// Starts opening the offscreen window (screenshots, --render gl) on a thread of its own, so
/// SDL and the GL driver load while the content does. Before Register.
void StartOpening(const Options& o);
/// Drops a window a failed start never took.
void Shutdown();
/// Steps o.frames frames and writes the last one to o.screenshot; the exit code.
int Screenshot(wh::Runtime& rt, const Options& o);

}  // namespace wordhook::RenderSetup
