#pragma once
// Writing samples as a WAV file (mono, 16-bit PCM), for listening to rendered sounds and
// looking at them with other tools (sox).
#include <cstddef>
#include <string>

namespace wh {

/// Writes `count` samples (−1 to 1; beyond is clipped) at `sampleRate` to `path`; false and
/// `error` when the file cannot be written.
bool WriteWav(const std::string& path, const float* samples, size_t count, int sampleRate,
              std::string& error);

}  // namespace wh
