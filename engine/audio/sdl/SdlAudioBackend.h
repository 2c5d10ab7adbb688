#pragma once
// The sound device through SDL2: the desktop's sound server, or Web Audio in the browser
// (SDL2's emscripten driver). Only this backend's source file touches SDL; its audio
// subsystem is started by Open alone, so runs that never open it never start it.
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace wh::sdl {

/// A backend that opens the default output device at Open: mono 32-bit float samples at
/// SAMPLE_RATE (SDL converts to what the device takes), pulled by SDL's audio thread (the
/// page's own thread in the browser). Window runs only; headless runs use the null backend.
std::unique_ptr<AudioBackend> CreateAudioBackend();

}  // namespace wh::sdl
