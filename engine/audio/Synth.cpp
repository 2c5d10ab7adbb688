#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr int SINE_TABLE_SIZE = 4096;

struct SineTable {
    float v[SINE_TABLE_SIZE + 1];
    SineTable() {
        for (int i = 0; i <= SINE_TABLE_SIZE; ++i)
            v[i] = float(std::sin(TWO_PI * i / SINE_TABLE_SIZE));
    }
};
const SineTable& Sines() {
    static const SineTable t;
    return t;
}

// sin(2π·phase) for a phase in [0, 1), from the table by linear interpolation.
inline float TableSine(const SineTable& t, float phase) {
    float p = phase * SINE_TABLE_SIZE;
    int i = int(p);
    return t.v[i] + (t.v[i + 1] - t.v[i]) * (p - float(i));
}

// The same for a phase in 32-bit fixed point (2^32 is a whole cycle).
constexpr int SINE_TABLE_BITS = 12;
static_assert(1 << SINE_TABLE_BITS == SINE_TABLE_SIZE, "the table's size is a power of two");
inline float TableSine(const SineTable& t, uint32_t phase) {
    uint32_t i = phase >> (32 - SINE_TABLE_BITS);
    float f = float(phase & ((1u << (32 - SINE_TABLE_BITS)) - 1)) *
              (1.0f / float(1u << (32 - SINE_TABLE_BITS)));
    return t.v[i] + (t.v[i + 1] - t.v[i]) * f;
}

// The envelope, in samples: a half-cosine attack (it leaves silence and reaches full level
// flat), cubic decay and release (quick at first, then easing into the level below, as a
// struck or plucked sound does).
class Envelope {
  public:
    Envelope(const EnvelopeDef& e, double gateSeconds)
        : attack_(std::max(Samples(e.attackSeconds), size_t(1))),
          decay_(std::max(Samples(e.decaySeconds), size_t(48))),
          release_(std::max(Samples(e.releaseSeconds), size_t(1))),
          gate_(Samples(gateSeconds)),
          sustain_(e.sustainLevel) {
        // A part that sustains nothing is silent once it has decayed, however long its gate.
        if (sustain_ <= 0 && gate_ >= attack_ + decay_) gate_ = attack_ + decay_, release_ = 1;
        atRelease_ = Held(gate_);
    }

    /// Samples from the start to the first silent one after the release.
    size_t Length() const { return gate_ + release_ + 1; }
    /// Multiplies `out` (Length() samples) by the level, stage by stage.
    void Apply(float* out) const {
        size_t i = 0;
        for (size_t end = std::min(attack_, gate_); i < end; ++i) out[i] *= Attack(i);
        for (size_t end = std::min(attack_ + decay_, gate_); i < end; ++i) out[i] *= Decay(i);
        for (; i < gate_; ++i) out[i] *= sustain_;
        const float inv = 1.0f / float(release_);
        for (size_t k = 0; k <= release_; ++k) {
            float w = 1 - float(k) * inv;
            out[gate_ + k] *= atRelease_ * w * w * w;
        }
    }

  private:
    static size_t Samples(double seconds) { return size_t(seconds * SAMPLE_RATE + 0.5); }
    float Attack(size_t i) const {
        return 0.5f - 0.5f * TableSine(Sines(), 0.25f + 0.5f * float(i) / float(attack_));
    }
    float Decay(size_t i) const {
        float w = 1 - float(i - attack_) * invDecay_;
        return sustain_ + (1 - sustain_) * w * w * w;
    }
    float Held(size_t i) const {
        if (i < attack_) return Attack(i);
        if (i < attack_ + decay_) return Decay(i);
        return sustain_;
    }
    size_t attack_, decay_, release_, gate_;
    float sustain_, atRelease_ = 0;
    float invDecay_ = 1.0f / float(decay_);
};

// Corrections at a wave's jumps that keep square and saw from folding harmonics above half
// the sample rate back into the audible range (polynomial band-limited steps).
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Phases are 32-bit fixed point: 2^32 is a whole cycle, and a phase wraps by itself.
constexpr double CYCLE = 4294967296.0;
constexpr float TO_PHASE = float(1.0 / CYCLE);

// The pitch as a phase step per sample, gliding and wobbling as the part asks.
class Pitch {
  public:
    explicit Pitch(const ToneDef& t) {
        double detune = std::exp2(t.detuneCents / 1200.0);
        step_ = t.pitchHz * detune / SAMPLE_RATE;
        if (t.sweep.toHz > 0 && t.sweep.seconds > 0) {
            glide_ = long(t.sweep.seconds * SAMPLE_RATE);
            ratio_ = std::pow(double(t.sweep.toHz) / t.pitchHz, 1.0 / double(std::max(glide_, 1L)));
        }
        vibratoStep_ = uint32_t(double(t.vibrato.hz) / SAMPLE_RATE * CYCLE);
        vibratoDepth_ = t.vibrato.cents / 1200.0 * std::log(2.0);
    }
    bool Steady() const { return glide_ == 0 && vibratoDepth_ == 0; }
    /// This sample's step (as a share of a cycle, and in fixed point); then the next sample.
    uint32_t Next(const SineTable& table) {
        double step = step_;
        if (vibratoDepth_ > 0) {
            // 2^(cents/1200 · sin) to second order: within a cent for any depth allowed.
            double x = vibratoDepth_ * TableSine(table, vibratoPhase_);
            step *= 1 + x + 0.5 * x * x;
            vibratoPhase_ += vibratoStep_;
        }
        if (glide_ > 0) step_ *= ratio_, --glide_;
        return uint32_t(std::min(step, MAX_STEP) * CYCLE);
    }

  private:
    static constexpr double MAX_STEP = 0.49;  // below half the sample rate
    double step_;
    double ratio_ = 1;
    long glide_ = 0;
    uint32_t vibratoStep_ = 0, vibratoPhase_ = 0;
    double vibratoDepth_ = 0;
};

// One sample of each wave at a fixed-point phase, `dt` the step as a share of a cycle. Every
// wave starts at 0 rising, the square excepted.
float Triangle(uint32_t phase) {
    float p = float(phase + 0xC0000000u) * TO_PHASE;
    return 4 * std::fabs(p - 0.5f) - 1;
}
float Saw(uint32_t phase, float dt) {
    float p = float(phase + 0x80000000u) * TO_PHASE;
    return 2 * p - 1 - Blep(p, dt);
}
float Square(uint32_t phase, float dt, uint32_t fallShift) {
    float p = float(phase) * TO_PHASE, fall = float(phase + fallShift) * TO_PHASE;
    return (fallShift + phase < fallShift ? -1.0f : 1.0f) + Blep(p, dt) - Blep(fall, dt);
}

// White noise from a seed (xorshift): the same seed, the same noise.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) * (2.0f / 4294967296.0f) - 1.0f;
    }

  private:
    uint32_t state_;
};

// Fills `out` with a wave: a steady pitch (most of a tune) steps by one constant, a gliding or
// wobbling one by each sample's own step.
template <class WaveAt>
void FillPeriodic(float* out, size_t n, Pitch& pitch, const SineTable& table, WaveAt wave) {
    uint32_t phase = 0;
    if (pitch.Steady()) {
        const uint32_t step = pitch.Next(table);
        const float dt = float(step) * TO_PHASE;
        for (size_t i = 0; i < n; ++i, phase += step) out[i] = wave(phase, dt);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        uint32_t step = pitch.Next(table);
        out[i] = wave(phase, float(step) * TO_PHASE);
        phase += step;
    }
}

void FillWave(const ToneDef& t, float* out, size_t n) {
    if (t.wave == Wave::Noise) {
        Noise noise(t.seed);
        for (size_t i = 0; i < n; ++i) out[i] = noise.Next();
        return;
    }
    const SineTable& table = Sines();
    Pitch pitch(t);
    // The square is high until its phase passes the duty: shifted by 1 − duty, that is where
    // the shifted phase wraps.
    const uint32_t fallShift = uint32_t((1.0 - double(t.duty)) * CYCLE);
    switch (t.wave) {
        case Wave::Sine:
            return FillPeriodic(out, n, pitch, table,
                                [&](uint32_t p, float) { return TableSine(table, p); });
        case Wave::Triangle:
            return FillPeriodic(out, n, pitch, table,
                                [](uint32_t p, float) { return Triangle(p); });
        case Wave::Saw:
            return FillPeriodic(out, n, pitch, table,
                                [](uint32_t p, float dt) { return Saw(p, dt); });
        default:
            return FillPeriodic(out, n, pitch, table,
                                [=](uint32_t p, float dt) { return Square(p, dt, fallShift); });
    }
}

// A two-pole filter (the audio cookbook's low, high and band pass), transposed direct form.
class Biquad {
  public:
    void Set(FilterKind kind, double hz, double q) {
        hz = std::clamp(hz, 10.0, 0.45 * SAMPLE_RATE);
        double w = TWO_PI * hz / SAMPLE_RATE, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::LowPass:
                b0 = b2 = (1 - c) / 2, b1 = 1 - c;
                break;
            case FilterKind::HighPass:
                b0 = b2 = (1 + c) / 2, b1 = -(1 + c);
                break;
            case FilterKind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterKind::None:
                return;  // passes the wave untouched
        }
        double a0 = 1 + alpha;
        b0_ = float(b0 / a0), b1_ = float(b1 / a0), b2_ = float(b2 / a0);
        a1_ = float(-2 * c / a0), a2_ = float((1 - alpha) / a0);
    }
    float Process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// The filter's coefficients follow a gliding cutoff every few samples: often enough to be
// smooth, rarely enough to cost little.
constexpr size_t FILTER_UPDATE_SAMPLES = 16;

void FilterWave(const FilterDef& f, float* out, size_t n) {
    Biquad filter;
    double cutoff = f.cutoffHz, ratio = 1;
    size_t glide = 0;
    if (f.toHz > 0 && f.seconds > 0) {
        glide = size_t(f.seconds * SAMPLE_RATE);
        ratio =
            std::pow(double(f.toHz) / f.cutoffHz, double(FILTER_UPDATE_SAMPLES) / double(glide));
    }
    filter.Set(f.kind, cutoff, f.q);
    for (size_t i = 0; i < n; ++i) {
        if (i < glide && i % FILTER_UPDATE_SAMPLES == 0 && i > 0) {
            cutoff *= ratio;
            filter.Set(f.kind, cutoff, f.q);
        }
        out[i] = filter.Process(out[i]);
    }
}

// Renders one part at gain 1 into `out` (resized), from its start to its first silent sample
// after the release: the wave, then the filter, then the envelope (last, so that the part
// ends in silence whatever the filter rings).
void RenderTone(const ToneDef& t, std::vector<float>& out) {
    Envelope env(t.envelope, t.lengthSeconds);
    size_t n = env.Length();
    out.resize(n);
    FillWave(t, out.data(), n);
    if (t.filter.kind != FilterKind::None) FilterWave(t.filter, out.data(), n);
    env.Apply(out.data());
}

// Adds `tone` × gain at `start`; a loop's overhang comes round to its beginning, anything
// else past the end is dropped.
void AddAt(std::vector<float>& mix, const std::vector<float>& tone, size_t start, float gain,
           bool loop) {
    size_t frames = mix.size(), done = 0;
    if (frames == 0) return;
    start %= frames;
    while (done < tone.size()) {
        size_t n = std::min(tone.size() - done, frames - start);
        float* to = mix.data() + start;
        const float* from = tone.data() + done;
        for (size_t i = 0; i < n; ++i) to[i] += from[i] * gain;
        done += n;
        if (!loop) break;
        start = 0;
    }
}

// Repeats of the dry sound: e[n] = x[n − D] + feedback · e[n − D], added at `mix`. A loop's
// repeats run round it: a second pass over its first stretch takes in the repeats of its end.
void ApplyEcho(std::vector<float>& x, const EchoDef& echo, bool loop) {
    size_t frames = x.size(), d = size_t(std::lround(double(echo.delaySeconds) * SAMPLE_RATE));
    if (d == 0 || d >= frames) return;
    std::vector<float> e(frames, 0.0f);
    auto step = [&](size_t n) {
        if (n < d && !loop) return;
        size_t from = n >= d ? n - d : n + frames - d;
        e[n] = x[from] + echo.feedback * e[from];
    };
    for (size_t n = 0; n < frames; ++n) step(n);
    if (loop) {
        // Until the repeats of the end have faded below 1e-4 of the sound.
        double laps = echo.feedback > 0 ? std::log(1e-4) / std::log(double(echo.feedback)) : 1;
        size_t again = std::min(frames, size_t(std::ceil(laps + 1)) * d);
        for (size_t n = 0; n < again; ++n) step(n);
    }
    for (size_t n = 0; n < frames; ++n) x[n] += echo.mix * e[n];
}

// Repeats may still sound when a sound that does not loop ends: its last moment fades.
constexpr double ECHO_FADE_SECONDS = 0.01;

void FadeEnd(std::vector<float>& x) {
    size_t n = std::min(x.size(), size_t(ECHO_FADE_SECONDS * SAMPLE_RATE));
    for (size_t i = 0; i < n; ++i) {
        double w = double(i) / double(n);  // 1 at the first faded sample, 0 at the last
        x[x.size() - n + i] *= float((1 - w) * (1 - w));
    }
}

}  // namespace

float SineOfPhase(float phase) {
    phase -= std::floor(phase);
    return TableSine(Sines(), std::min(phase, 0.99999994f));
}

float RenderedSound::Peak() const {
    float peak = 0;
    for (size_t i = 0; i < Frames() && i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

RenderedSound RenderSound(const SoundDef& def) {
    RenderedSound out;
    out.name = def.name;
    out.loop = def.loop;
    out.frames = def.Frames();
    std::vector<float> mix, tone;
    mix.reserve(def.Frames() + 1);  // the guard sample below must not copy the whole sound
    mix.assign(def.Frames(), 0.0f);
    std::vector<bool> done(def.parts.size(), false);
    for (size_t i = 0; i < def.parts.size(); ++i) {
        if (done[i]) continue;
        RenderTone(def.parts[i], tone);
        for (size_t j = i; j < def.parts.size(); ++j) {
            const ToneDef& p = def.parts[j];
            if (done[j] || !p.SameSound(def.parts[i])) continue;
            done[j] = true;
            AddAt(mix, tone, size_t(std::lround(double(p.startSeconds) * SAMPLE_RATE)), p.gain,
                  def.loop);
        }
    }
    bool echo = def.echo.delaySeconds > 0;
    if (echo) ApplyEcho(mix, def.echo, def.loop);
    for (float& s : mix) s *= def.gain;
    if (echo && !def.loop) FadeEnd(mix);
    float guard = def.loop && !mix.empty() ? mix[0] : 0.0f;
    mix.push_back(guard);
    out.samples = std::move(mix);
    return out;
}

}  // namespace wh
