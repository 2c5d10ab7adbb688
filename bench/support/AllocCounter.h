#pragma once
// Counts heap allocations made through operator new, for "allocations per frame" figures.
// Include in exactly one translation unit of a benchmark program (it replaces operator new).
// Under AddressSanitizer and in fuzzing builds the sanitizer brings its own allocator and
// checks new/delete pairs itself: the counter then steps aside, replaces nothing, and
// reports no figure rather than a wrong one.
#if defined(__SANITIZE_ADDRESS__) || defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
#define WHBENCH_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define WHBENCH_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef WHBENCH_COUNTS_ALLOCATIONS
#define WHBENCH_COUNTS_ALLOCATIONS 1
#endif

#include <atomic>
#include <cstdlib>
#include <new>

namespace whbench {
/// False when a sanitizer owns the allocator and nothing is counted.
inline constexpr bool COUNTS_ALLOCATIONS = WHBENCH_COUNTS_ALLOCATIONS != 0;
inline std::atomic<long long> g_allocations{0};
/// Allocations so far (always 0 when nothing is counted).
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
/// Records as counter `name` the allocations since `before` per measured iteration; records
/// nothing when nothing is counted.
template <class State>
void ReportAllocations(State& state, const char* name, long long before, long long iterations) {
    if (!COUNTS_ALLOCATIONS) return;
    state.counters[name] = double(Allocations() - before) / double(iterations > 0 ? iterations : 1);
}
}  // namespace whbench

#if WHBENCH_COUNTS_ALLOCATIONS
// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    whbench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif
