/*
 * Drives the mixer with no sound device: elapsed time becomes whole samples, mixed in chunks into
 * a scratch buffer.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundDef.h"

#include <algorithm>
#include <cmath>

namespace wh {

std::vector<PlayNote> PlayRecord::Recent() const {
    std::vector<PlayNote> out;
    int64_t first = std::max<int64_t>(0, total_ - int64_t(CAPACITY));
    for (int64_t i = first; i < total_; ++i) out.push_back(ring_[size_t(i % CAPACITY)]);
    return out;
}

bool NullAudioBackend::Open(Mixer& mixer, std::string&) {
    mixer_ = &mixer;
    scratch_.assign(MAX_CHUNK, 0.0f);
    return true;
}

// A headless frame is exactly 1/60 s, 800 samples: the time carried over stays 0 there.
void NullAudioBackend::Frame(double seconds) {
    if (!mixer_ || paused_ || !(seconds > 0)) return;
    owed_ += seconds * SAMPLE_RATE;
    // The 1e-9 saves a sample when rounding leaves the sum a hair short: 799.9999999999 still
    // gives 800. The carry would then be slightly negative, so the next line holds it at 0.
    double whole = std::floor(owed_ + 1e-9);
    owed_ = std::max(0.0, owed_ - whole);
    size_t left = size_t(whole);
    while (left > 0) {
        size_t n = std::min(left, MAX_CHUNK);
        mixer_->Mix(scratch_.data(), n);
        mixed_ += int64_t(n);
        lastCount_ = n;
        left -= n;
    }
}

}  // namespace wh
