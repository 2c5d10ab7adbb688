#pragma once
// One seedable random source for every game draw (the analytics user id uses its own
// secure source). Seeded from the device when no seed is given.
#include <cstdint>
#include <random>

namespace wh {

class Random {
  public:
    /// Reseeds the shared source; the same seed gives the same draws.
    static void Seed(uint64_t seed);
    /// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [min, max].
    static float Range(float min, float max);
    /// A float in [0, 1).
    static float Value();
    static std::mt19937_64& Engine();
};

}  // namespace wh
