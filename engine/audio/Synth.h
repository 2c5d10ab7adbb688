#pragma once
// Renders a SoundDef to mono samples at SAMPLE_RATE. Deterministic: the same definition
// gives the same samples on every machine and run (noise comes from the part's seed).
#include "engine/audio/SoundDef.h"

#include <cstddef>
#include <string>
#include <vector>

namespace wh {

struct RenderedSound {
    std::string name;
    /// Frames() samples from −1 to 1, then one more for the mixer's interpolation: 0 after a
    /// sound that ends, the first sample again after a loop. Empty for a silent sound, one
    /// that has a length but was never rendered (nobody would hear it).
    std::vector<float> samples;
    size_t frames = 0;
    bool loop = false;

    size_t Frames() const { return frames; }
    bool Silent() const { return samples.empty(); }
    double Seconds() const { return double(Frames()) / SAMPLE_RATE; }
    /// The largest magnitude of any sample (1 is full scale).
    float Peak() const;
};

/// Renders `def`. Parts that render the same samples (a tune's repeated notes) are rendered
/// once and added at each of their starts. Allocates the result; seconds of music take a few
/// milliseconds.
RenderedSound RenderSound(const SoundDef& def);

/// The sine table's value of sin(2π·phase) for a phase in [0, 1), by linear interpolation
/// (error below 1e-6); the synthesiser's oscillators use it.
float SineOfPhase(float phase);

}  // namespace wh
