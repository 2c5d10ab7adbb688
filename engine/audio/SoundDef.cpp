/*
 * Compares tones by what shapes their samples, and turns a length into a sample count rounded to
 * the nearest: 0.01 s gives 480.
 */
#include "engine/audio/SoundDef.h"

#include <cmath>

namespace wh {

bool ToneDef::SameSound(const ToneDef& o) const {
    return wave == o.wave && pitchHz == o.pitchHz && detuneCents == o.detuneCents &&
           duty == o.duty && lengthSeconds == o.lengthSeconds && seed == o.seed &&
           envelope == o.envelope && sweep == o.sweep && vibrato == o.vibrato && filter == o.filter;
}

size_t SoundDef::Frames() const {
    return size_t(std::lround(double(lengthSeconds) * SAMPLE_RATE));
}

}  // namespace wh
