#pragma once
// Counts heap allocations made through operator new, for "allocations per frame" figures.
// Include in exactly one translation unit of a benchmark program (it replaces operator new).
// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdlib>
#include <new>

namespace whbench {
inline std::atomic<long long> g_allocations{0};
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
/// Records as counter `name` the allocations since `before` per measured iteration.
template <class State>
void ReportAllocations(State& state, const char* name, long long before, long long iterations) {
    state.counters[name] = double(Allocations() - before) / double(iterations > 0 ? iterations : 1);
}
}  // namespace whbench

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
