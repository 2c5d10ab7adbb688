#pragma once
// How the sound joins the app: the recipes' content check, and at start-up the audio system
// (in a window the sound device, the game's sounds rendered in the background; in every
// headless run the null backend and silent sounds), the player's switches, the music, and
// the driver's "audio" state section.
namespace wh {
class Runtime;
}

namespace wordhook {
namespace SoundModule {
/// Adds the "sounds" validator: every recipe of content/sounds is read and checked, every
/// sound the game plays is there, its effects do not loop and its music does.
void RegisterContent();
/// Installs the audio system for `rt`; 0 on success (it cannot fail: without a sound device
/// the game runs silent).
int Register(wh::Runtime& rt);
}  // namespace SoundModule
}  // namespace wordhook
