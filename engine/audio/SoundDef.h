#pragma once
// What a synthesised sound is made of, before it is rendered to samples: parts (one tone or
// noise each) with an envelope, an optional pitch sweep, vibrato and filter, laid out in
// time, summed, given an optional echo and a gain. Units: seconds, hertz, cents, linear
// gains from 0 to 1. Recipes in content (SoundRecipe.h) are read into these; Synth.h renders
// them.
#include <cstdint>
#include <string>
#include <vector>

namespace wh {

/// Samples per second of every rendered sound and of the mixer.
inline constexpr int SAMPLE_RATE = 48000;

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class FilterKind { None, LowPass, HighPass, BandPass };

/// Level over a part's life: a rise, a fall to the sustain level, held while the gate is
/// open (the part's length), then a fall to silence. Every stage is curved so that the level
/// meets silence without a corner at either end.
struct EnvelopeDef {
    float attackSeconds = 0.005f;  ///< silence to full level; at least 0.001 s (no click)
    float decaySeconds = 0.1f;     ///< full level to the sustain level
    float sustainLevel = 0.0f;     ///< 0–1 of full, held until the gate closes
    float releaseSeconds = 0.05f;  ///< to silence once the gate closes; at least 0.002 s
    constexpr bool operator==(const EnvelopeDef&) const = default;
};

/// A glide of the pitch from the part's pitch to `toHz`, even in musical steps (exponential
/// in hertz) over `seconds` from the part's start, then held.
struct SweepDef {
    float toHz = 0;  ///< 0: no sweep
    float seconds = 0;
    constexpr bool operator==(const SweepDef&) const = default;
};

/// A slow wobble of the pitch.
struct VibratoDef {
    float hz = 0;     ///< wobbles per second; 0: none
    float cents = 0;  ///< depth either way (100 cents = a semitone)
    constexpr bool operator==(const VibratoDef&) const = default;
};

/// A two-pole filter on the part's wave, its cutoff optionally gliding like a pitch sweep.
struct FilterDef {
    FilterKind kind = FilterKind::None;
    float cutoffHz = 1000;  ///< corner (low and high pass) or centre (band pass)
    float toHz = 0;         ///< 0: the cutoff stays; else it glides there over `seconds`
    float seconds = 0;
    float q = 0.707f;  ///< resonance: 0.707 is flat, higher rings at the cutoff
    constexpr bool operator==(const FilterDef&) const = default;
};

/// One layer of a sound: an oscillator or noise, shaped, placed at `startSeconds`.
struct ToneDef {
    Wave wave = Wave::Sine;
    float pitchHz = 440;      ///< at the start (noise has none)
    float detuneCents = 0;    ///< added to the pitch
    float duty = 0.5f;        ///< square only: share of each cycle spent high, 0.05–0.95
    float gain = 1;           ///< linear, 0–1
    float startSeconds = 0;   ///< from the sound's start
    float lengthSeconds = 0;  ///< gate: attack, decay, sustain; the release follows it
    uint32_t seed = 1;        ///< noise only: which noise (the same seed, the same samples)
    EnvelopeDef envelope;
    SweepDef sweep;
    VibratoDef vibrato;
    FilterDef filter;

    /// When the part falls silent, seconds from the sound's start.
    float EndSeconds() const { return startSeconds + lengthSeconds + envelope.releaseSeconds; }
    /// True when the two render the same samples (they may differ in start and gain).
    bool SameSound(const ToneDef& o) const;
};

/// Repeats of the whole sound, each `feedback` times the one before.
struct EchoDef {
    float delaySeconds = 0;  ///< 0: no echo
    float feedback = 0.3f;   ///< 0–0.9
    float mix = 0.3f;        ///< level of the repeats against the dry sound, 0–1
    constexpr bool operator==(const EchoDef&) const = default;
};

struct SoundDef {
    std::string name;
    float lengthSeconds = 1;  ///< what is rendered; every part ends within it
    float gain = 1;           ///< linear, 0–1, on the sum of the parts
    /// Plays round and round: what sounds past the end (a note's tail, the echo) is heard
    /// at the start, so the end joins the start without a seam.
    bool loop = false;
    EchoDef echo;
    std::vector<ToneDef> parts;

    /// Samples the rendered sound holds.
    size_t Frames() const;
};

}  // namespace wh
