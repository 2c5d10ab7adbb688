#include "engine/core/Hash.h"

#include <cstdio>
#include <cstring>

namespace wh {
namespace {
constexpr uint64_t MUL_A = 0x9e3779b97f4a7c15ull, MUL_B = 0xc2b2ae3d27d4eb4full;

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

uint64_t LoadLittleEndian(const char* p, size_t n) {
    uint64_t w = 0;
    for (size_t i = 0; i < n; ++i) w |= uint64_t(uint8_t(p[i])) << (8 * i);
    return w;
}
}  // namespace

std::string Hash128::Hex() const {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)hi,
                  (unsigned long long)lo);
    return buf;
}

void Hasher::Word(uint64_t w) {
    // Two lanes with their own multipliers and rotations: a change that cancels in one does
    // not cancel in the other.
    a_ = ((a_ ^ w) * MUL_A);
    a_ ^= a_ >> 29;
    b_ = ((b_ + w) * MUL_B);
    b_ = (b_ << 31) | (b_ >> 33);
    ++count_;
}

void Hasher::Add(std::string_view bytes) {
    const char* p = bytes.data();
    size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);  // the machines we build for are little-endian
        Word(w);
    }
    Word(LoadLittleEndian(p, n) ^ (uint64_t(n) << 59));
    Word(bytes.size());
}

void Hasher::AddNumber(uint64_t n) {
    Word(n);
}

Hash128 Hasher::Finish() const {
    return {Mix(a_ ^ count_), Mix(b_ ^ Mix(a_))};
}

Hash128 HashBytes(std::string_view bytes) {
    Hasher h;
    h.Add(bytes);
    return h.Finish();
}

}  // namespace wh
