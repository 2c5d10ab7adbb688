// The allocation counter sees every way the process takes heap memory: the C allocator's
// calls, operator new of every kind, other threads; and under a sanitizer it steps aside.
#include "bench/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <new>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime: whether its allocator handed out the block.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

namespace {

// Keeps the optimiser from pairing an allocation with its free and dropping both.
void Keep(void* p) {
    // The empty asm emits no instruction, but it takes the pointer as input and claims to touch
    // memory, so the compiler must assume the block is used.
    asm volatile("" : : "r"(p) : "memory");
}

// An alignment of 64 is above what plain operator new promises on common platforms, so `new Wide`
// goes through the overloads that take an alignment.
struct alignas(64) Wide {
    char bytes[64];
};

// The expected numbers are the increases over one call of allocateAndFree, which must release
// whatever it takes.
struct AllocCase {
    const char* name;
    std::function<void()> allocateAndFree;
    long long allocations, frees;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const AllocCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryAllocator : public ::testing::TestWithParam<AllocCase> {};

TEST_P(EveryAllocator, IsCountedOnceWithItsFree) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "the counter steps aside in this build";
    const AllocCase& c = GetParam();
    // The counters are running totals that include what the test framework allocated earlier, so a
    // case is judged by differences. The starting values are read right before the call to keep
    // other allocations out.
    long long a0 = whbench::Allocations(), t0 = whbench::ThreadAllocations(), f0 = whbench::Frees();
    c.allocateAndFree();
    EXPECT_EQ(whbench::Allocations() - a0, c.allocations);
    // A case works on the calling thread alone, so this thread's count must rise by as much as the
    // process's.
    EXPECT_EQ(whbench::ThreadAllocations() - t0, c.allocations);
    EXPECT_EQ(whbench::Frees() - f0, c.frees);
}

// realloc may move the block, so the caller has to replace its pointer with the result.
void* Grown(void* p) {
    return realloc(p, 4096);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EveryAllocator,
    ::testing::Values(AllocCase{"malloc",
                                [] {
                                    void* p = malloc(24);
                                    Keep(p);
                                    free(p);
                                },
                                1, 1},
                      AllocCase{"calloc",
                                [] {
                                    // Three elements of 8 bytes are one request, hence one
                                    // allocation.
                                    void* p = calloc(3, 8);
                                    Keep(p);
                                    free(p);
                                },
                                1, 1},
                      AllocCase{"realloc_grows",
                                [] {
                                    void* p = malloc(8);
                                    Keep(p);
                                    // Growing counts as a second allocation but not as a free,
                                    // even if the old block is released inside realloc. That gives
                                    // 2 allocations and, with the last line, 1 free.
                                    p = Grown(p);
                                    Keep(p);
                                    free(p);
                                },
                                2, 1},
                      AllocCase{"realloc_to_zero_frees",
                                [] {
                                    void* p = malloc(8);
                                    Keep(p);
                                    // With size 0, glibc frees the block and returns null. The
                                    // call therefore counts as the free, and another free(p) here
                                    // would release the block twice.
                                    Keep(realloc(p, 0));
                                },
                                1, 1},
                      AllocCase{"aligned_alloc",
                                [] {
                                    // The size is a multiple of the alignment, 128 = 2 * 64, as
                                    // the C11 form of this call asks.
                                    void* p = aligned_alloc(64, 128);
                                    Keep(p);
                                    free(p);
                                },
                                1, 1},
                      AllocCase{"posix_memalign",
                                [] {
                                    void* p = nullptr;
                                    // The error comes back as the return value and the block
                                    // through the out parameter. The size of 100 need not be a
                                    // multiple of 64. A failed ASSERT leaves this lambda and not
                                    // the whole test.
                                    ASSERT_EQ(posix_memalign(&p, 64, 100), 0);
                                    Keep(p);
                                    free(p);
                                },
                                1, 1},
                      AllocCase{"memalign",
                                [] {
                                    void* p = memalign(32, 10);
                                    Keep(p);
                                    free(p);
                                },
                                1, 1},
                      AllocCase{"free_of_null_is_no_free", [] { free(nullptr); }, 0, 0},
                      AllocCase{"new",
                                [] {
                                    // One is expected even where operator new takes its block from
                                    // malloc: the two layers must not both count it.
                                    int* p = new int(1);
                                    Keep(p);
                                    delete p;
                                },
                                1, 1},
                      AllocCase{"new_array",
                                [] {
                                    int* p = new int[9];
                                    Keep(p);
                                    delete[] p;
                                },
                                1, 1},
                      AllocCase{"nothrow_new",
                                [] {
                                    // This form returns null on failure instead of throwing, and
                                    // its block goes back through ordinary delete.
                                    int* p = new (std::nothrow) int(1);
                                    Keep(p);
                                    delete p;
                                },
                                1, 1},
                      AllocCase{"aligned_new",
                                [] {
                                    Wide* p = new Wide();
                                    Keep(p);
                                    // Counting is not enough here: an operator new that ignored
                                    // the requested alignment could hand out an address that is
                                    // not divisible by 64.
                                    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
                                    delete p;
                                },
                                1, 1},
                      AllocCase{"aligned_new_array",
                                [] {
                                    // Three elements share one block, so the array counts once.
                                    Wide* p = new Wide[3];
                                    Keep(p);
                                    delete[] p;
                                },
                                1, 1},
                      AllocCase{"a_vector_growing_three_times",
                                [] {
                                    std::vector<int> v;
                                    // Each reserve exceeds the capacity before it, so there are 3
                                    // allocations. The second and third each free the previous
                                    // buffer, and the vector's destructor frees the last one,
                                    // which makes 3 frees.
                                    v.reserve(1), v.reserve(2), v.reserve(4);
                                    Keep(v.data());
                                },
                                3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AllocCounter, OtherThreadsCountForTheProcessNotForThisThread) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "the counter steps aside in this build";
    std::thread worker;  // created before counting: starting a thread allocates its state
    long long mine = 0, theirs = 0;
    {
        // Read before the scope opens, so the process total covers whatever the scope counts, and
        // subtracting `mine` leaves the other threads' share.
        long long a0 = whbench::Allocations();
        whbench::AllocationScope scope;
        worker = std::thread([] {
            for (int i = 0; i < 10; ++i) {
                void* p = malloc(16);
                Keep(p);
                free(p);
            }
        });
        // Joining first makes sure the worker's ten allocations are in the totals when they are
        // read.
        worker.join();
        mine = scope.Count();
        theirs = whbench::Allocations() - a0 - mine;
    }
    // A lower bound, because a thread may allocate for itself beyond the ten calls in its loop.
    EXPECT_GE(theirs, 10);
    EXPECT_LE(mine, 2) << "only starting the thread allocates here";
}

// Global because the hook receives just a size and has no other place to leave its result.
std::vector<size_t> g_hooked;
void Record(size_t bytes) {
    g_hooked.push_back(bytes);  // allocates itself: must not be reported again
}

TEST(AllocCounter, HookSeesEachAllocationWithItsSize) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "the counter steps aside in this build";
    g_hooked.clear();
    // Room for one entry is made before the hook is set. In a fresh process the second record then
    // has to grow the vector inside the hook, which is the nested allocation this test is about.
    g_hooked.reserve(1);
    whbench::SetAllocationHook(&Record);
    void* p = malloc(123);
    Keep(p);
    void* q = calloc(5, 7);
    Keep(q);
    // The hook comes off before the checks, so that allocations made by the test framework are not
    // recorded.
    whbench::SetAllocationHook(nullptr);
    free(p);
    free(q);
    ASSERT_EQ(g_hooked.size(), 2u);  // the hook's own growth of g_hooked is not in it
    EXPECT_EQ(g_hooked[0], 123u);
    // calloc is reported by its total size, 5 * 7 = 35, not by its element count.
    EXPECT_EQ(g_hooked[1], 35u);
}

#if defined(__SANITIZE_ADDRESS__)
// Built once more with AddressSanitizer: the counter replaces nothing, so the sanitizer's own
// allocator hands out every block and the counts stay at zero.
TEST(AllocCounterUnderSanitizer, StepsAsideForTheSanitizersAllocator) {
    EXPECT_FALSE(whbench::COUNTS_ALLOCATIONS);
    void* p = malloc(40);
    int* q = new int[4];
    Keep(p);
    Keep(q);
    EXPECT_TRUE(__sanitizer_get_ownership(p)) << "malloc went past the sanitizer";
    EXPECT_TRUE(__sanitizer_get_ownership(q)) << "operator new went past the sanitizer";
    free(p);
    delete[] q;
    // Compared as totals and not as differences, since nothing at all is counted in this build.
    EXPECT_EQ(whbench::Allocations(), 0);
    EXPECT_EQ(whbench::Frees(), 0);
}
#endif

}  // namespace
