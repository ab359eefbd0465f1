#include "engine/physics/detail/bullet_memory.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace engine::physics::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

// Sizes up to 1 KiB by 16 bytes (shapes, objects, proxies, tree nodes), then powers of two (the
// arrays Bullet grows by doubling).
constexpr std::size_t kStep = 16;
constexpr int kSmallClasses = 64;
constexpr int kLargeClasses = 24;  // 2 KiB .. 16 GiB
constexpr int kClasses = kSmallClasses + kLargeClasses;
// Right before what a caller gets: the block's size class and where the block starts.
struct Header {
    std::int32_t sizeClass;
    std::int32_t offset;
    std::int64_t unused;
};
static_assert(sizeof(Header) == 16);
// Bullet's own alignment; malloc's blocks have it too.
constexpr std::size_t kAlignment = 16;
static_assert(alignof(std::max_align_t) >= kAlignment);

int ClassOf(std::size_t size) {
    if (size <= kSmallClasses * kStep) return size == 0 ? 0 : int((size - 1) / kStep);
    return kSmallClasses + int(std::bit_width(size - 1)) - 11;
}

std::size_t ClassSize(int sizeClass) {
    if (sizeClass < kSmallClasses) return std::size_t(sizeClass + 1) * kStep;
    return std::size_t(1) << (sizeClass - kSmallClasses + 11);
}

// Room a caller's block needs in its class: a wider alignment than malloc's is found inside.
std::size_t Room(std::size_t size, std::size_t alignment) {
    return size + (alignment > kAlignment ? alignment - kAlignment : 0);
}

struct FreeBlock {
    FreeBlock* next;
};

// Blocks are asked for and given back on every lay and disposal, nearly always with nobody else
// at the heap: one atomic exchange to take it, where a mutex costs a call and two.
class SpinLock {
  public:
    void lock() {
        if (held_.exchange(true, std::memory_order_acquire)) Wait();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

  private:
    // Out of line, so the uncontended lock costs its callers no registers.
    [[gnu::noinline]] void Wait() {
        do std::this_thread::yield();
        while (held_.exchange(true, std::memory_order_acquire));
    }
    std::atomic<bool> held_{false};
};

struct Heap {
    SpinLock lock;
    std::array<FreeBlock*, kClasses> free{};
    std::array<std::size_t, kClasses> made{};  // blocks of the class, free or in use
    std::size_t blocks = 0;
    std::size_t bytes = 0;
};
constinit Heap g_heap;

// A new block of the class; the caller holds the lock.
unsigned char* MakeBlock(int sizeClass) {
    auto* raw = static_cast<unsigned char*>(std::malloc(sizeof(Header) + ClassSize(sizeClass)));
    if (raw == nullptr) return nullptr;
    ++g_heap.made[std::size_t(sizeClass)];
    ++g_heap.blocks;
    g_heap.bytes += ClassSize(sizeClass);
    return raw;
}

void Recycle(unsigned char* raw, int sizeClass) {
    auto* block = reinterpret_cast<FreeBlock*>(raw);
    block->next = g_heap.free[std::size_t(sizeClass)];
    g_heap.free[std::size_t(sizeClass)] = block;
}

// Where a caller's block starts in `raw`, aligned to `align`, with the header written before it.
void* Hand(unsigned char* raw, int sizeClass, std::size_t align) {
    const auto start = reinterpret_cast<std::uintptr_t>(raw + sizeof(Header));
    auto* p = reinterpret_cast<unsigned char*>((start + align - 1) & ~(std::uintptr_t(align) - 1));
    auto* header = reinterpret_cast<Header*>(p - sizeof(Header));
    header->sizeClass = sizeClass;
    header->offset = std::int32_t(p - raw);
    return p;
}

// Any size and alignment, and a class with no free block: apart from the common case, so that
// keeps no registers to save.
[[gnu::noinline]] void* AllocateSlow(std::size_t size, int alignment) {
    const std::size_t align = std::max(kAlignment, std::bit_ceil(std::size_t(std::max(alignment, 1))));
    const int sizeClass = ClassOf(Room(size, align));
    if (sizeClass >= kClasses) return nullptr;
    unsigned char* raw = nullptr;
    {
        std::lock_guard hold(g_heap.lock);
        if (FreeBlock* block = g_heap.free[std::size_t(sizeClass)]) {
            g_heap.free[std::size_t(sizeClass)] = block->next;
            raw = reinterpret_cast<unsigned char*>(block);
        } else {
            raw = MakeBlock(sizeClass);
        }
    }
    return raw == nullptr ? nullptr : Hand(raw, sizeClass, align);
}

void* Allocate(std::size_t size, int alignment) {
    // Nearly every block Bullet asks for: a small object at its own alignment, a free one waiting.
    if (alignment <= int(kAlignment) && size - 1 < kSmallClasses * kStep) {
        const int sizeClass = int((size - 1) / kStep);
        FreeBlock*& free = g_heap.free[std::size_t(sizeClass)];
        g_heap.lock.lock();
        if (FreeBlock* block = free) {
            free = block->next;
            g_heap.lock.unlock();
            // malloc's blocks are aligned as Bullet asks: the caller's starts right after the header.
            auto* raw = reinterpret_cast<unsigned char*>(block);
            auto* header = reinterpret_cast<Header*>(raw);
            header->sizeClass = sizeClass;
            header->offset = std::int32_t(sizeof(Header));
            return raw + sizeof(Header);
        }
        g_heap.lock.unlock();
    }
    return AllocateSlow(size, alignment);
}

void Release(void* p) {
    if (p == nullptr) return;
    const auto* header = reinterpret_cast<const Header*>(static_cast<unsigned char*>(p) - sizeof(Header));
    const int sizeClass = header->sizeClass;
    unsigned char* raw = static_cast<unsigned char*>(p) - header->offset;
    std::lock_guard hold(g_heap.lock);
    Recycle(raw, sizeClass);
}

bool g_installed = false;

}  // namespace

bool InstallBulletMemory() {
    if (kRecycle && !g_installed) btAlignedAllocSetCustomAligned(&Allocate, &Release);
    g_installed = kRecycle;
    return g_installed;
}

void KeepBulletBlocks(std::size_t size, std::ptrdiff_t count) {
    if (!g_installed || count == 0) return;
    const int sizeClass = ClassOf(Room(size, kAlignment));
    std::lock_guard hold(g_heap.lock);
    FreeBlock*& free = g_heap.free[std::size_t(sizeClass)];
    for (; count > 0; --count)
        if (unsigned char* raw = MakeBlock(sizeClass)) Recycle(raw, sizeClass);
    // Blocks given up go back to the system only while free: the rest are in use.
    for (; count < 0 && free != nullptr; ++count) {
        FreeBlock* block = free;
        free = block->next;
        std::free(block);
        --g_heap.made[std::size_t(sizeClass)];
        --g_heap.blocks;
        g_heap.bytes -= ClassSize(sizeClass);
    }
}

void KeepBodyRoom(std::ptrdiff_t bodies) {
    // A proxy per body, and a tree's leaf with its inner node.
    KeepBulletBlocks(sizeof(btDbvtProxy), bodies);
    KeepBulletBlocks(sizeof(btDbvtNode), 2 * bodies);
}

void KeepColliderRoom(std::ptrdiff_t colliders) {
    // As a body, in the broadphase on its own or in its body's compound as a child; and its shape,
    // built the first time it enters the world (a dropped glider's in a later race than its rider's).
    KeepBodyRoom(colliders);
    constexpr std::size_t kPrimitive =
        std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape)});
    KeepBulletBlocks(kPrimitive, colliders);
}

BulletMemory bulletMemory() {
    std::lock_guard hold(g_heap.lock);
    return {g_heap.blocks, g_heap.bytes, g_installed};
}

}  // namespace engine::physics::detail
