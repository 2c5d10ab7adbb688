/*
 * Mixes effect voices and one music voice into mono float samples. The main thread never touches
 * the voices: its calls check and clamp their values, then push requests into a lock-free ring
 * with one writer and one reader. Mix empties that ring at the start of each block, adds up the
 * voices and the music, then applies the master volume and a soft limit. Voices cut short feed a
 * shared decaying residual that hides the jump, and a few atomics carry the state back.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/SoundDef.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace wh {
namespace {
// The upper 32 bits of a position are the sample index and the lower 32 the fraction, so a pitch
// of 0.5 is a step of 2147483648 and each source sample lasts two output samples.
constexpr double ONE = 4294967296.0;  // 1.0 in the voices' 32.32 fixed point
constexpr float FRACTION = float(1.0 / ONE);

// Up to KNEE the sum passes untouched; above it, it bends smoothly (no corner at the knee)
// towards full scale and never reaches it, so a pile of loud starts sounds full rather than
// broken.
constexpr float KNEE = 0.8f;
float SoftClip(float x) {
    float a = std::fabs(x);
    if (a <= KNEE) return x;
    float over = (a - KNEE) / (1 - KNEE);
    // The excess is squeezed by over / (1 + over): an input of 1.0 gives over = 1 and comes out as
    // 0.9, and 1.2 gives over = 2 and about 0.933. The sign is put back last.
    return std::copysign(KNEE + (1 - KNEE) * over / (1 + over), x);
}

// Expects a small n; 5 gives 8, and 0 or 1 gives 1.
size_t PowerOfTwoAtLeast(size_t n) {
    size_t p = 1;
    while (p < n) p <<= 1;
    return p;
}
}  // namespace

Mixer::Mixer(MixerDef def) : def_(def) {
    assert(def.voices > 0 && "a mixer needs at least one voice");
    assert(def.queueCapacity > 0 && "a mixer needs room for requests");
    // Where asserts are compiled out, a count below 1 still yields one voice, which Handle needs
    // when it looks for the oldest.
    voices_.resize(size_t(std::max(def.voices, 1)));
    size_t capacity = PowerOfTwoAtLeast(size_t(std::max(def.queueCapacity, 1)));
    ring_ = std::make_unique<Request[]>(capacity);
    // With a power-of-two capacity, masking a counter gives its slot, so head and tail can simply
    // keep counting up.
    ringMask_ = capacity - 1;
    // Falls to about 37% of its value every DECLICK_SAMPLES samples.
    residualFall_ = std::exp(-1.0f / DECLICK_SAMPLES);
}

// ---------------------------------------------------------------- the main thread

bool Mixer::Push(const Request& r) {
    size_t head = head_.load(std::memory_order_relaxed);
    // Acquire pairs with the release in TakeRequests: a slot is reused only after the mixing
    // thread has finished reading it.
    size_t tail = tail_.load(std::memory_order_acquire);
    // Head minus tail is the number waiting. With capacity 8 the mask is 7, so the ninth request
    // is refused and counted, not waited for.
    if (head - tail > ringMask_) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    ring_[head & ringMask_] = r;
    // Published after the slot is written; the other order would let the mixing thread read a
    // half-written request.
    head_.store(head + 1, std::memory_order_release);
    return true;
}

PlayParams Mixer::Clamped(PlayParams p) {
    return {std::clamp(p.volume, 0.0f, 1.0f), std::clamp(p.pitch, MIN_PITCH, MAX_PITCH)};
}

bool Mixer::Start(const SoundData& sound, PlayParams p) {
    if (sound.frames == 0) return false;
    // Tested before clamping, because std::clamp passes a NaN through.
    if (!std::isfinite(p.volume) || !std::isfinite(p.pitch)) return false;
    p = Clamped(p);
    return Push({Op::Start, sound, p.volume, p.pitch});
}

bool Mixer::StartMusic(const SoundData& sound, float volume) {
    if (sound.frames == 0 || !std::isfinite(volume)) return false;
    return Push({Op::Music, sound, std::clamp(volume, 0.0f, 1.0f), 1});
}

bool Mixer::StopMusic() {
    return Push({Op::StopMusic, {}, 0, 1});
}

bool Mixer::StopEffects() {
    return Push({Op::StopEffects, {}, 0, 1});
}

bool Mixer::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) return false;
    return Push({Op::Master, {}, std::clamp(volume, 0.0f, 1.0f), 1});
}

// ---------------------------------------------------------------- the mixing thread

void Mixer::TakeRequests() {
    size_t tail = tail_.load(std::memory_order_relaxed);
    size_t head = head_.load(std::memory_order_acquire);
    for (; tail != head; ++tail) Handle(ring_[tail & ringMask_]);
    // Stored once, after the whole batch is handled, which frees all its slots for the writer
    // together.
    tail_.store(tail, std::memory_order_release);
}

float Mixer::Current(const Slot& v) const {
    size_t i = size_t(v.position >> 32);
    // An inactive, silent or finished voice has no value to leave behind, so cutting it adds
    // nothing.
    if (!v.active || !v.sound.samples || i >= v.sound.frames) return 0;
    float f = float(v.position & 0xFFFFFFFFu) * FRACTION;
    const float* a = v.sound.samples;
    return (a[i] + (a[i + 1] - a[i]) * f) * v.volume;
}

// A voice cut short leaves its last value behind, falling away over a few milliseconds,
// instead of a step to silence that would click.
void Mixer::Cut(Slot& v) {
    // Added, not assigned, so several cuts at once keep their sum: three voices at 0.1 leave 0.3.
    residual_ += Current(v);
    v.active = false;
}

void Mixer::Handle(const Request& r) {
    switch (r.op) {
        case Op::Start: {
            Slot* slot = nullptr;
            for (Slot& v : voices_)
                if (!v.active) {
                    slot = &v;
                    break;
                }
            if (!slot) {  // every voice busy: the oldest start gives way
                // Serials rise with each start, so the smallest belongs to the voice started
                // longest ago, however much of it is left.
                slot = &*std::min_element(
                    voices_.begin(), voices_.end(),
                    [](const Slot& a, const Slot& b) { return a.serial < b.serial; });
                Cut(*slot);
            }
            *slot = {r.sound,   0,   uint64_t(double(r.pitch) * ONE), r.volume, r.pitch,
                     ++serial_, true};
            break;
        }
        case Op::Music:
            // The old tune's last value, at its current fade level, goes into the residual because
            // its slot is overwritten next.
            residual_ += Current(music_.voice) * music_.Level();
            music_.voice = {r.sound, 0, uint64_t(ONE), r.volume, 1, ++serial_, true};
            // At least one sample, so a fade time of zero still has a range to move through.
            music_.fadeLength =
                std::max<int64_t>(1, std::lround(double(def_.musicFadeSeconds) * SAMPLE_RATE));
            music_.fadeAt = 0;
            music_.fadeStep = 1;
            music_.stopping = false;
            break;
        case Op::StopMusic:
            if (music_.voice.active) {
                // The fade runs back from where it stands: a tune stopped 300 samples into its
                // fade-in is gone after 300 more.
                music_.fadeStep = -1;
                music_.stopping = true;
            }
            break;
        case Op::StopEffects:
            for (Slot& v : voices_)
                if (v.active) Cut(v);
            break;
        case Op::Master:
            // Only the target changes here; Mix ramps to it over the block.
            masterTarget_ = r.volume;
            break;
    }
}

// Adds one voice over `frames` samples: linear interpolation between the sound's samples
// at the voice's speed. A numeric kernel; the loop runs in stretches that cannot pass the
// sound's end, so the inner loop has no end test.
void Mixer::MixVoice(Slot& v, float* out, size_t frames) {
    const float* a = v.sound.samples;
    const uint64_t end = uint64_t(v.sound.frames) << 32;
    size_t i = 0;
    while (i < frames) {
        if (v.position >= end) {
            if (!v.sound.loop) {
                v.active = false;
                return;
            }
            // Subtracting the length instead of resetting to zero keeps the overshoot, so a loop
            // stays in time at any pitch.
            v.position -= end;
        }
        // Rounded up to count the steps that start before the end. With the end at 10, position
        // 9.25 and step 0.5 it is 2: samples at 9.25 and 9.75, then 10.25, which a loop wraps to
        // 0.25.
        size_t run = std::min(frames - i, size_t((end - v.position + v.step - 1) / v.step));
        if (!a) {  // silent: only the time passes
            v.position += v.step * run;
            i += run;
            continue;
        }
        uint64_t pos = v.position;
        const float gain = v.volume;
        for (size_t k = 0; k < run; ++k, pos += v.step) {
            size_t s = size_t(pos >> 32);
            float f = float(pos & 0xFFFFFFFFu) * FRACTION;
            // On the last frame a[s + 1] lies one past the end, so the sample buffer must hold one
            // value more than frames.
            out[i + k] += (a[s] + (a[s + 1] - a[s]) * f) * gain;
        }
        v.position = pos;
        i += run;
    }
}

// The music voice at speed 1 (whole samples) under its fade.
void Mixer::MixMusic(float* out, size_t frames) {
    Slot& v = music_.voice;
    if (!v.active) return;
    const float* a = v.sound.samples;
    size_t at = size_t(v.position >> 32);
    for (size_t i = 0; i < frames; ++i) {
        if (at >= v.sound.frames) {
            // Running out ends a tune that does not loop, without a fade.
            if (!v.sound.loop) {
                v.active = false;
                break;
            }
            at = 0;
        }
        if (a) out[i] += a[at] * v.volume * music_.Level();
        ++at;
        // Moves one step per sample and is held within 0 and fadeLength, so a finished fade-in
        // stays at full level.
        music_.fadeAt = std::clamp<int64_t>(music_.fadeAt + music_.fadeStep, 0, music_.fadeLength);
        if (music_.stopping && music_.fadeAt == 0) {
            v.active = false;
            break;
        }
    }
    v.position = uint64_t(at) << 32;
}

void Mixer::Mix(float* out, size_t frames) {
    // Taken first, so starts and cuts requested before this block are heard from its first sample.
    TakeRequests();
    std::fill(out, out + frames, 0.0f);
    int active = 0;
    for (Slot& v : voices_)
        if (v.active) {
            MixVoice(v, out, frames);
            // Added after mixing, so a voice that ended in this block is not counted; the music is
            // not counted either.
            active += v.active;
        }
    MixMusic(out, frames);
    // The volume moves in a straight line across the block to avoid a click: from 1 to 0.5 over
    // 100 frames it drops 0.005 per sample.
    float gain = master_, step = frames ? (masterTarget_ - master_) / float(frames) : 0;
    for (size_t i = 0; i < frames; ++i, gain += step) {
        // The residual is added before the gain because the values it was built from had no master
        // volume applied.
        out[i] = SoftClip((out[i] + residual_) * gain);
        residual_ *= residualFall_;
    }
    if (std::fabs(residual_) < 1e-7f) residual_ = 0;  // no denormals
    master_ = masterTarget_;
    activeVoices_.store(active, std::memory_order_relaxed);
    // Music that is fading out already reports as none (-1), though it can still be heard.
    bool music = music_.voice.active && !music_.stopping;
    musicId_.store(music ? music_.voice.sound.id : -1, std::memory_order_relaxed);
}

Mixer::VoiceInfo Mixer::Voice(int i) const {
    // at() throws for an index outside the voices. The position is returned in source samples, as
    // a fraction.
    const Slot& v = voices_.at(size_t(i));
    return {v.active, v.sound.id, v.serial, v.volume, v.pitch, double(v.position) / ONE};
}

}  // namespace wh
