#include "support/allocation_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Per thread: driver and worker threads allocate on their own schedule; the frame under test
// runs on the calling thread.
thread_local std::size_t t_allocations = 0;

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

void* CountedAllocate(std::size_t size) noexcept {
    ++t_allocations;
    if (t_keeper != nullptr && t_keeper->on) Keep(size);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

std::size_t tavrin::test::AllocationCount() {
    return t_allocations;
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

// The whole unaligned family, so every pointer is freed by the allocator that made it. GCC cannot
// see that the replacements pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (void* p = CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocate(size);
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
