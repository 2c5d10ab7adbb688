#include "engine/core/Random.h"

namespace wh {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection sampling on the raw 64-bit draw: exact and the same on every platform.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = Engine()();
    while (v >= limit);
    return int(int64_t(lo) + int64_t(v % span));
}

float Random::Value() {
    return float(Engine()() >> 40) / float(1ull << 24);
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

}  // namespace wh
