#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/audio/SoundDef.h"

#include <SDL2/SDL.h>

namespace wh::sdl {
namespace {

// Samples per device callback: about 21 ms at 48 kHz, short enough that a letter's tap is
// heard with the touch, long enough for a busy page's thread.
constexpr Uint16 DEVICE_SAMPLES = 1024;

class SdlAudioBackend : public AudioBackend {
  public:
    ~SdlAudioBackend() override { Close(); }
    const char* Name() const override { return "sdl"; }

    bool Open(Mixer& mixer, std::string& error) override {
        Close();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no sound: ") + SDL_GetError();
            return false;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = SAMPLE_RATE;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = DEVICE_SAMPLES;
        want.callback = &Pull;
        want.userdata = &mixer;
        // No changes allowed: SDL converts our format to the device's itself.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = std::string("no sound device: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void Close() override {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);  // waits for a callback under way
        device_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void SetPaused(bool paused) override {
        if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }

  private:
    // On SDL's audio thread: the mixer takes what the main thread queued and mixes.
    static void Pull(void* mixer, Uint8* stream, int bytes) {
        static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                        size_t(bytes) / sizeof(float));
    }
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateAudioBackend() {
    return std::make_unique<SdlAudioBackend>();
}

}  // namespace wh::sdl
