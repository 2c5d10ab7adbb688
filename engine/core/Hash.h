#pragma once
// A fast 128-bit content hash for cache keys: two independent 64-bit lanes that each take
// every 8-byte word, so a changed byte anywhere changes both. Not for security: it tells
// "same input" from "different input", never resists someone forging a collision.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wh {

struct Hash128 {
    uint64_t lo = 0, hi = 0;
    constexpr bool operator==(const Hash128&) const = default;
    /// 32 lower-case hex digits, `hi` first.
    std::string Hex() const;
};

/// Feeds bytes and numbers in order; Finish() gives the hash of everything fed so far.
class Hasher {
  public:
    /// Adds raw bytes, and their length so that ("ab","c") and ("a","bc") differ.
    void Add(std::string_view bytes);
    /// Adds one number as its 8 little-endian bytes.
    void AddNumber(uint64_t n);
    /// The hash of everything added; the hasher may keep going afterwards.
    Hash128 Finish() const;

  private:
    void Word(uint64_t w);
    uint64_t a_ = 0x243f6a8885a308d3ull, b_ = 0x13198a2e03707344ull;
    uint64_t count_ = 0;
};

/// The hash of one byte string.
Hash128 HashBytes(std::string_view bytes);

}  // namespace wh
