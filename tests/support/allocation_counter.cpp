#include "support/allocation_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Per thread: driver and worker threads allocate on their own schedule; the frame under test
// runs on the calling thread.
thread_local std::size_t t_allocations = 0;
thread_local std::size_t t_newAllocations = 0;

constexpr int kStackDepth = 40;
constexpr int kKeptStacks = 256;
struct KeptStack {
    std::size_t size = 0;
    int depth = 0;
    void* frames[kStackDepth];
};
struct StackKeeper {
    bool on = false;
    bool inside = false;  // unwinding may reach the allocator again
    int kept = 0;
    int lost = 0;
    KeptStack stacks[kKeptStacks];
};
thread_local StackKeeper* t_keeper = nullptr;

void Keep(std::size_t size) noexcept {
    StackKeeper& keeper = *t_keeper;
    if (keeper.inside) return;
    if (keeper.kept == kKeptStacks) {
        ++keeper.lost;
        return;
    }
    keeper.inside = true;
    KeptStack& stack = keeper.stacks[keeper.kept++];
    stack.size = size;
    stack.depth = backtrace(stack.frames, kStackDepth);
    keeper.inside = false;
}

void Count(std::size_t size) noexcept {
    ++t_allocations;
    if (t_keeper != nullptr && t_keeper->on) Keep(size);
}
}  // namespace

std::size_t tavrin::test::AllocationCount() {
    return t_allocations;
}

std::size_t tavrin::test::OperatorNewCount() {
    return t_newAllocations;
}

void tavrin::test::KeepAllocationStacks(bool on) {
    if (on && t_keeper == nullptr) {
        // Made with malloc, never freed: the keeper outlives every allocation it watches.
        t_keeper = new (std::malloc(sizeof(StackKeeper))) StackKeeper;
        // The first unwind loads the unwinder; do it now rather than inside a counted frame.
        void* frame[1];
        backtrace(frame, 1);
    }
    if (t_keeper != nullptr) t_keeper->on = on;
}

void tavrin::test::WriteAllocationStacks(int fd) {
    if (t_keeper == nullptr) return;
    StackKeeper& keeper = *t_keeper;
    const bool was = keeper.on;
    keeper.on = false;
    for (int i = 0; i < keeper.kept; ++i) {
        const KeptStack& stack = keeper.stacks[i];
        dprintf(fd, "allocation of %zu bytes:\n", stack.size);
        // The first frames are the counter's own (inlined as the compiler sees fit).
        backtrace_symbols_fd(stack.frames, stack.depth, fd);
    }
    if (keeper.lost > 0) dprintf(fd, "(%d more allocations, their stacks not kept)\n", keeper.lost);
    keeper.on = was;
    DropAllocationStacks();
}

void tavrin::test::DropAllocationStacks() {
    if (t_keeper == nullptr) return;
    t_keeper->kept = 0;
    t_keeper->lost = 0;
}

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIN_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_COUNTS_MALLOC 0
#endif
#endif
#ifndef TAVRIN_COUNTS_MALLOC
#define TAVRIN_COUNTS_MALLOC 1
#endif

#if TAVRIN_COUNTS_MALLOC
// The C allocator itself is replaced, so what the libraries allocate (the physics world's objects,
// the audio library's) counts as well as operator new, which the standard library builds on
// malloc. Every call is passed on to the C library's own allocator, so a pointer made by one entry
// point is freed by any other; the few it keeps unexported stay uncounted but safe.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) noexcept {
    Count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count(count * size);
    return __libc_calloc(count, size);
}
// Growing or shrinking a block in place is still a trip to the allocator; freeing through a
// zero size is not an allocation.
void* realloc(void* p, std::size_t size) noexcept {
    if (p == nullptr || size != 0) Count(size);
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, total);
}
void free(void* p) noexcept {
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Count(size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) noexcept {
    Count(size);
    return __libc_pvalloc(size);
}
}
#endif

// The unaligned operator new family, so every pointer is freed by the allocator that made it. GCC
// cannot see that the replacements pair malloc with free. Without the sanitizer, malloc counts
// the allocation as well.
namespace {
void* CountedNew(std::size_t size) noexcept {
    ++t_newAllocations;
#if !TAVRIN_COUNTS_MALLOC
    Count(size);
#endif
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = CountedNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedNew(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedNew(size);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
