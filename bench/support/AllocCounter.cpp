// The allocation counter's replacements of the C allocator and of operator new and delete.
// Compiled into each program that links wh_alloc_counter, with that program's flags, so a
// sanitized program sees its sanitizer and gets none of this.
#include "bench/support/AllocCounter.h"

#include <atomic>
#include <new>

#if WHBENCH_COUNTS_ALLOCATIONS
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

// glibc's own allocator under its internal names: what a replacement of malloc forwards to
// without looking anything up (a dlsym lookup would itself allocate on its first call).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}
#endif

namespace whbench {
namespace {
// Constant-initialised, so allocations made before main (or by other statics' constructors)
// are counted safely.
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_frees{0};
std::atomic<AllocationHook> g_hook{nullptr};
// The executable's own thread-locals: reading them never allocates.
__attribute__((tls_model("initial-exec"))) thread_local long long t_allocations = 0;
#if WHBENCH_COUNTS_ALLOCATIONS
__attribute__((tls_model("initial-exec"))) thread_local bool t_inHook = false;
#endif
}  // namespace

long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

long long ThreadAllocations() {
    return t_allocations;
}

long long Frees() {
    return g_frees.load(std::memory_order_relaxed);
}

void SetAllocationHook(AllocationHook hook) {
    g_hook.store(hook, std::memory_order_relaxed);
}

#if WHBENCH_COUNTS_ALLOCATIONS
namespace {
void CountAllocation(std::size_t bytes) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    AllocationHook hook = g_hook.load(std::memory_order_relaxed);
    if (hook && !t_inHook) {
        t_inHook = true;  // what the hook allocates (a backtrace's buffers) is not reported
        hook(bytes);
        t_inHook = false;
    }
}

void CountFree(void* p) {
    if (p) g_frees.fetch_add(1, std::memory_order_relaxed);
}

bool IsPowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}
}  // namespace
#endif
}  // namespace whbench

#if WHBENCH_COUNTS_ALLOCATIONS
using whbench::CountAllocation;
using whbench::CountFree;

extern "C" {

void* malloc(std::size_t size) noexcept {
    CountAllocation(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    CountAllocation(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    if (p && size == 0) {
        CountFree(p);
    } else {
        CountAllocation(size);  // a grown block is a fresh allocation as far as cost goes
    }
    return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, count * size);
}

void free(void* p) noexcept {
    CountFree(p);
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || !whbench::IsPowerOfTwo(alignment)) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return memalign(std::size_t(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size) noexcept {
    std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"

namespace {
// Operator new's contract: retry through the new-handler, throw when there is none.
void* NewBlock(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    for (;;) {
        void* p =
            alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__ ? memalign(alignment, size) : malloc(size);
        if (p) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* NewBlockNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return NewBlock(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
}  // namespace

// GCC cannot see that these replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    return NewBlock(n, 0);
}
void* operator new[](std::size_t n) {
    return NewBlock(n, 0);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return NewBlockNoThrow(n, 0);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return NewBlockNoThrow(n, 0);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return NewBlock(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return NewBlock(n, std::size_t(a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return NewBlockNoThrow(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return NewBlockNoThrow(n, std::size_t(a));
}

void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    free(p);
}
#pragma GCC diagnostic pop
#endif
