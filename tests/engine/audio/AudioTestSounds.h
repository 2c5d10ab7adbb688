#pragma once
// Small sounds for the audio tests, built in code: a part with the given wave and pitch,
// and sounds of one or more parts.
#include "engine/audio/SoundDef.h"
#include "engine/audio/Synth.h"

#include <cmath>
#include <vector>

namespace audiotest {

inline wh::ToneDef Part(wh::Wave wave, float hz, float lengthSeconds, float startSeconds = 0) {
    wh::ToneDef t;
    t.wave = wave;
    t.pitchHz = hz;
    t.lengthSeconds = lengthSeconds;
    t.startSeconds = startSeconds;
    t.envelope = {0.005f, 0.01f, 1.0f, 0.02f};  // full level for the whole gate
    return t;
}

inline wh::SoundDef Define(std::vector<wh::ToneDef> parts, float lengthSeconds, bool loop = false) {
    wh::SoundDef d;
    d.name = "test";
    d.lengthSeconds = lengthSeconds;
    d.loop = loop;
    d.parts = std::move(parts);
    return d;
}

/// Rising zero crossings per second over samples [from, to): a tone's fundamental.
inline double Frequency(const std::vector<float>& s, size_t from, size_t to) {
    int rises = 0;
    size_t first = 0, last = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (rises == 0) first = i;
            last = i;
            ++rises;
        }
    return rises > 1 ? (rises - 1) * double(wh::SAMPLE_RATE) / double(last - first) : 0;
}

/// The largest magnitude over samples [from, to).
inline float PeakOf(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

inline size_t At(double seconds) {
    return size_t(std::lround(seconds * wh::SAMPLE_RATE));
}

}  // namespace audiotest
