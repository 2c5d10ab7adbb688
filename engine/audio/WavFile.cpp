/*
 * Turns mono float samples into a 16-bit PCM WAV file, built whole in memory and written in one
 * go.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace wh {
namespace {
// Low byte first whatever the machine's own order, as RIFF requires: 0x01020304 goes out as 04 03
// 02 01.
void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
}  // namespace

bool WriteWav(const std::string& path, const float* samples, size_t count, int sampleRate,
              std::string& error) {
    const uint32_t dataBytes = uint32_t(count * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Leaves out the 8 bytes of the tag and this size: 100 samples give 236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, uint32_t(sampleRate));
    Put32(out, uint32_t(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (size_t i = 0; i < count; ++i) {
        // Without the clamp, 2.0 would scale to 65534 and wrap to -2.
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        Put16(out, uint16_t(int16_t(std::lround(s * 32767.0f))));
    }
    // Cleared so that the message cannot quote an earlier failure.
    errno = 0;
    std::ofstream f(path, std::ios::binary);
    f.write(out.data(), std::streamsize(out.size()));
    // Closing flushes, so a late write error still reaches the check below.
    f.close();
    if (!f.fail()) return true;
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
}

}  // namespace wh
