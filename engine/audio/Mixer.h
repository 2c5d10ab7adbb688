#pragma once
// The mixer: a fixed set of effect voices and one music voice, summed into mono samples.
// Two threads meet here without a lock: the game's main thread asks for starts and changes
// (they wait in a fixed ring), the thread that mixes (the sound device's, or the main thread
// for the null backend) takes them at the start of each Mix. Nothing allocates after
// construction: not a start, not a mix.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wh {

/// Samples a voice plays: a view into a sound the caller keeps alive while any voice plays
/// it (the sound bank does, for the whole run).
struct SoundData {
    /// `frames` samples, then one more for interpolation; nullptr for a silent sound, which
    /// plays for its frames without a sample being read.
    const float* samples = nullptr;
    size_t frames = 0;
    bool loop = false;
    int id = -1;  ///< the caller's name for it (the bank's index), reported back in VoiceInfo
};

/// How one sound is played.
struct PlayParams {
    float volume = 1;  ///< linear gain, 0–1
    float pitch = 1;   ///< playback speed and pitch together: 2 is an octave up, 0.25–4
};

struct MixerDef {
    int voices = 16;                ///< effect voices; a start when all are busy takes the oldest
    int queueCapacity = 256;        ///< starts and changes waiting between two mixes
    float musicFadeSeconds = 0.5f;  ///< music fades in when it starts and out when it stops
};

class Mixer {
  public:
    static constexpr float MIN_PITCH = 0.25f, MAX_PITCH = 4.0f;
    /// Samples over which a cut voice's last value falls away (no click when a voice is
    /// taken or stopped), about 3 ms at 48 kHz.
    static constexpr float DECLICK_SAMPLES = 150.0f;

    explicit Mixer(MixerDef def = {});
    Mixer(const Mixer&) = delete;
    /// `p` as a start takes it: volume within 0–1, pitch within MIN_PITCH–MAX_PITCH.
    static PlayParams Clamped(PlayParams p);
    Mixer& operator=(const Mixer&) = delete;

    // ---- the main thread ----
    /// Queues an effect start; false (nothing queued) when the queue is full, the sound has
    /// no frames, or volume or pitch is not a finite number. Volume is clamped to 0–1 and pitch
    /// to MIN_PITCH–MAX_PITCH. Allocates nothing.
    bool Start(const SoundData& sound, PlayParams params = {});
    /// Queues the music: `sound` replaces any music, loops if it is a loop, fades in at
    /// `volume` (0–1). False when the queue is full or the sound has no frames.
    bool StartMusic(const SoundData& sound, float volume = 1);
    /// Queues the music's fade out; it stops once silent.
    bool StopMusic();
    /// Queues a stop of every effect voice (each falls away without a click).
    bool StopEffects();
    /// Queues the master volume (0–1, clamped; not finite: ignored), reached smoothly over
    /// one mix.
    bool SetMasterVolume(float volume);

    // ---- the mixing thread ----
    /// Takes the queued requests, then writes `frames` samples to `out` (overwriting it),
    /// each within −1 to 1 (a loud sum is rounded off softly, never clipped hard).
    void Mix(float* out, size_t frames);

    // ---- either thread ----
    /// Effect voices sounding after the last Mix.
    int ActiveVoices() const { return activeVoices_.load(std::memory_order_relaxed); }
    /// The sound id of the music after the last Mix, -1 for none (fading out counts as none).
    int MusicId() const { return musicId_.load(std::memory_order_relaxed); }
    /// Requests refused because the queue was full, so far.
    int64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }
    int VoiceCount() const { return int(voices_.size()); }

    /// One effect voice as the last Mix left it (tests; call it while nothing mixes).
    struct VoiceInfo {
        bool active = false;
        int id = -1;          ///< the SoundData's id
        uint64_t serial = 0;  ///< order of starting: higher is newer
        float volume = 0, pitch = 0;
        double position = 0;  ///< in samples of the sound
    };
    VoiceInfo Voice(int i) const;

  private:
    enum class Op : uint8_t { Start, Music, StopMusic, StopEffects, Master };
    struct Request {
        Op op;
        SoundData sound;
        float volume, pitch;
    };
    struct Slot {
        SoundData sound;
        uint64_t position = 0;  // 32.32 fixed point, in samples
        uint64_t step = 0;      // per output sample
        float volume = 0, pitch = 1;
        uint64_t serial = 0;
        bool active = false;
    };
    // The music's fade counts samples: its level is `fadeAt` / `fadeLength`, and a fade out
    // ends on exactly 0.
    struct Music {
        Slot voice;
        int64_t fadeAt = 0, fadeLength = 1;
        int fadeStep = 1;  // +1 fading in (or in full), -1 fading out
        bool stopping = false;
        float Level() const { return float(fadeAt) / float(fadeLength); }
    };

    bool Push(const Request& r);
    void TakeRequests();
    void Handle(const Request& r);
    void Cut(Slot& v);
    float Current(const Slot& v) const;
    void MixVoice(Slot& v, float* out, size_t frames);
    void MixMusic(float* out, size_t frames);

    MixerDef def_;
    std::vector<Slot> voices_;
    Music music_;
    std::unique_ptr<Request[]> ring_;
    size_t ringMask_ = 0;
    std::atomic<size_t> head_{0}, tail_{0};  // head: next write (main), tail: next read (mixer)
    uint64_t serial_ = 0;
    float master_ = 1, masterTarget_ = 1;
    float residual_ = 0, residualFall_ = 0;
    std::atomic<int> activeVoices_{0}, musicId_{-1};
    std::atomic<int64_t> dropped_{0};
};

}  // namespace wh
