#pragma once
// Counts every heap allocation of the process, for "allocations per frame" figures in
// benchmarks and for tests that a steady frame allocates nothing.
//
// Link the `wh_alloc_counter` target (benchmarks get it from wordhook_bench()). Its source is
// compiled into the linking program with that program's own flags, and it replaces the whole
// C allocator (malloc, calloc, realloc, free, aligned_alloc, posix_memalign, memalign, valloc,
// pvalloc) and every operator new and delete (plain, array, sized, aligned, nothrow). Counted
// calls go on to glibc's own allocator, so memory behaves exactly as without the counter.
//
// Under a sanitizer and in fuzzing builds the sanitizer brings its own allocator: the counter
// then steps aside, replaces nothing, and reports no figure rather than a wrong one. Off glibc
// it steps aside too (no way to reach the real allocator without going through our own).
#include <cstddef>  // also brings __GLIBC__ where it applies

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || \
    defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION) || !defined(__GLIBC__)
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

namespace whbench {

/// False when a sanitizer owns the allocator (or the C library is not glibc): nothing is
/// counted and every figure below stays 0.
inline constexpr bool COUNTS_ALLOCATIONS = WHBENCH_COUNTS_ALLOCATIONS != 0;

/// Allocations (malloc, calloc, realloc, aligned and operator new of every kind) made by every
/// thread of the process so far.
long long Allocations();
/// Allocations made so far by the calling thread.
long long ThreadAllocations();
/// Frees (free, realloc to 0, operator delete of every kind) of non-null pointers so far.
long long Frees();

/// Called on every counted allocation with its size in bytes, on the allocating thread, while
/// set; allocations the hook makes itself are counted but not reported again. For finding
/// where steady-state allocations come from (print a backtrace); nullptr removes it.
using AllocationHook = void (*)(std::size_t bytes);
void SetAllocationHook(AllocationHook hook);

/// Counts this thread's allocations from construction on.
class AllocationScope {
  public:
    AllocationScope() : start_(ThreadAllocations()) {}
    /// Allocations since construction (0 when nothing is counted).
    long long Count() const { return ThreadAllocations() - start_; }

  private:
    long long start_;
};

/// Records as counter `name` the allocations since `before` per measured iteration; records
/// nothing when nothing is counted.
template <class State>
void ReportAllocations(State& state, const char* name, long long before, long long iterations) {
    if (!COUNTS_ALLOCATIONS) return;
    double perIteration = double(Allocations() - before) / double(iterations > 0 ? iterations : 1);
    state.counters[name] = perIteration;
}

}  // namespace whbench
