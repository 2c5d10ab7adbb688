#pragma once
// Where the mixer's samples go, and the interface every backend implements: the SDL backend
// (sdl/) plays them on the sound device, whose thread pulls them; the null backend, for
// headless runs and tests, mixes each frame's share on the main thread into a buffer nobody
// hears and keeps a record of what was played.
#include "engine/audio/Mixer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wh {

/// One sound started, as a backend is told of it.
struct PlayNote {
    int sound = -1;               ///< the bank's id
    const char* name = "";        ///< the bank's name (lives as long as the bank)
    int64_t frame = 0;            ///< the runtime's frame count when it started
    float volume = 1, pitch = 1;  ///< as the mixer took them (clamped)
    bool music = false;           ///< the music voice, not an effect
};

/// The last plays, oldest first, in a fixed ring: recording one allocates nothing.
class PlayRecord {
  public:
    static constexpr size_t CAPACITY = 32;
    void Add(const PlayNote& n) {
        ring_[size_t(total_ % CAPACITY)] = n;
        ++total_;
    }
    /// Every play so far, also those the ring no longer holds.
    int64_t Total() const { return total_; }
    /// The plays the ring holds, oldest first (allocates; for the driver and tests).
    std::vector<PlayNote> Recent() const;

  private:
    std::array<PlayNote, CAPACITY> ring_{};
    int64_t total_ = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// "null" or "sdl".
    virtual const char* Name() const = 0;
    /// Starts taking samples from `mixer`, which outlives the backend's Close; false and
    /// `error` when it cannot. Main thread.
    virtual bool Open(Mixer& mixer, std::string& error) = 0;
    /// Stops taking samples (the device is closed); safe when never opened. Main thread.
    virtual void Close() = 0;
    /// Holds the sound while the game is in the background (the mixer keeps its place).
    virtual void SetPaused(bool paused) = 0;
    /// Once per frame on the main thread, with the frame's real seconds: a backend that
    /// mixes on the main thread mixes this much.
    virtual void Frame(double /*seconds*/) {}
    /// Told of every sound started (after the mixer took the request). Main thread.
    virtual void Played(const PlayNote& /*note*/) {}
    /// What was played, where the backend keeps it (the null backend); else nullptr.
    virtual const PlayRecord* Record() const { return nullptr; }
};

/// Plays nothing: mixes each frame's samples into a scratch buffer (so voices end and loops
/// go round at the time they would be heard) and records every play. Headless runs and
/// tests use it; it never opens a device.
class NullAudioBackend : public AudioBackend {
  public:
    const char* Name() const override { return "null"; }
    bool Open(Mixer& mixer, std::string& error) override;
    void Close() override { mixer_ = nullptr; }
    void SetPaused(bool paused) override { paused_ = paused; }
    void Frame(double seconds) override;
    void Played(const PlayNote& note) override { record_.Add(note); }
    const PlayRecord* Record() const override { return &record_; }
    bool Paused() const { return paused_; }
    /// Samples mixed so far.
    int64_t MixedSamples() const { return mixed_; }
    /// The last frame's samples (tests).
    const float* LastSamples(size_t& count) const {
        count = lastCount_;
        return scratch_.data();
    }

  private:
    /// The most one Mix writes: a tenth of a second, the longest frame a window runs.
    static constexpr size_t MAX_CHUNK = 4800;
    Mixer* mixer_ = nullptr;
    std::vector<float> scratch_;
    PlayRecord record_;
    double owed_ = 0;  // samples of time passed not yet mixed (under one)
    int64_t mixed_ = 0;
    size_t lastCount_ = 0;
    bool paused_ = false;
};

}  // namespace wh
