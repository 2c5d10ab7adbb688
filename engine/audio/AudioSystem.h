#pragma once
// The sound of the game: a bank of rendered sounds, the mixer, and a backend that plays it
// (the sound device, or the null backend in headless runs). Effects are played by id, with a
// volume and a pitch; one tune plays as the music. Sound off refuses effects and stops the
// sounding ones; music off fades the music out and brings it back when switched on again.
// Main thread only.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"

#include <memory>
#include <string_view>
#include <vector>

namespace wh {

class Runtime;

/// A sound of the bank, found once by name and then played without a lookup.
struct Sound {
    int id = -1;
    bool Valid() const { return id >= 0; }
    constexpr bool operator==(const Sound&) const = default;
};

class AudioSystem {
  public:
    /// Opens `backend` on a new mixer over `bank`. A backend that cannot open is replaced by
    /// the null backend, with a warning line: the game runs on, silent.
    AudioSystem(std::unique_ptr<AudioBackend> backend, SoundBank bank, MixerDef def = {});
    /// Closes the backend (a device stops pulling samples) before the mixer goes.
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Creates (or replaces) the process-wide system and hooks it to `rt`: the backend's
    /// frame at the end of every frame, a pause while the app is in the background, and its
    /// end when the game closes (quit hooks).
    static AudioSystem& Install(Runtime& rt, std::unique_ptr<AudioBackend> backend, SoundBank bank,
                                MixerDef def = {});
    /// The installed system, or nullptr (none installed, or the game has closed).
    static AudioSystem* Current();
    /// Ends the installed system, if any.
    static void Uninstall();

    /// Reserves a sound in the bank for each of `defs` (found by name from now on, silent)
    /// and renders them on a worker of `rt`; the samples are handed to the main thread, where
    /// each sound becomes playable (within the frame in headless runs; at once where no
    /// thread can start). Music asked for before then starts when it is in.
    void RenderInBackground(Runtime& rt, std::vector<SoundDef> defs);
    /// Gives the reserved sound `id` its samples (RenderInBackground's hand-over).
    void Fill(int id, RenderedSound sound);

    /// The sound named `name`; invalid when the bank has none. Allocates nothing.
    Sound Find(std::string_view name) const { return {bank_.Find(name)}; }
    /// Starts an effect; false when sound is off, `s` is invalid or the mixer refused it
    /// (see Mixer::Start). Allocates nothing.
    bool Play(Sound s, PlayParams params = {});
    /// Makes `s` the music at `volume` (0–1): it starts now when music is on, else when music
    /// is switched on. The music already playing is left alone. False for an invalid sound.
    bool PlayMusic(Sound s, float volume = 1);
    /// Stops the music (it fades out) and forgets it.
    void StopMusic();
    /// The music asked for, sounding or waiting for music to be on; invalid for none.
    Sound Music() const { return music_; }

    void SetSoundOn(bool on);
    bool SoundOn() const { return soundOn_; }
    void SetMusicOn(bool on);
    bool MusicOn() const { return musicOn_; }
    /// Volume of everything, 0–1 (clamped; not finite: ignored).
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }

    /// A short buzz of `milliseconds` through the buzzer, behind the sound switch like the
    /// effects; false when sound is off or the time is not positive. Counted either way the
    /// buzzer answers (a run without one, headless, counts what it would have felt).
    bool Buzz(int milliseconds);
    /// The device's vibration (nullptr: none; the count still goes on). Main thread.
    void SetBuzzer(bool (*buzzer)(int milliseconds)) { buzzer_ = buzzer; }
    /// Buzzes so far.
    int64_t Buzzes() const { return buzzes_; }

    /// Passes a frame's real seconds to the backend (Install's hook calls it).
    void Frame(double seconds) { backend_->Frame(seconds); }
    /// The app went to the background (false) or came back (true).
    void SetFocus(bool focused) { backend_->SetPaused(!focused); }

    AudioBackend& Backend() { return *backend_; }
    const AudioBackend& Backend() const { return *backend_; }
    Mixer& GetMixer() { return *mixer_; }
    const Mixer& GetMixer() const { return *mixer_; }
    const SoundBank& Bank() const { return bank_; }

  private:
    void StartMusic();
    PlayNote Note(Sound s, PlayParams p, bool music) const;

    SoundBank bank_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioBackend> backend_;  // after the mixer: closed before it goes
    Sound music_;
    float musicVolume_ = 1;
    float master_ = 1;
    bool soundOn_ = true, musicOn_ = true;
    bool (*buzzer_)(int) = nullptr;
    int64_t buzzes_ = 0;
    bool musicSounding_ = false;  // the mixer was asked to play music_
    // Renderings handed over after this system has gone are dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace wh
