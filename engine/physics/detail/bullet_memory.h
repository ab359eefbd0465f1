#pragma once

// Internal to engine/physics: the memory Bullet allocates, recycled.

#include <cstddef>

namespace engine::physics::detail {

// Bullet makes a broadphase proxy and tree nodes for every object that enters the world and frees
// them when it leaves, keeping no spares; pooled colliders enter and leave with every block laid
// and disposed, every ragdoll and every spawn. Its blocks are recycled by size, so once a race has
// reached its peak the next ones take nothing from the system allocator.
struct BulletMemory {
    std::size_t blocks = 0;  // taken from the system allocator, in all
    std::size_t bytes = 0;
    bool recycled = false;  // false in sanitizer builds, where Bullet's frees stay checked
};
BulletMemory bulletMemory();

// Hands Bullet the recycler; must run before Bullet's first allocation (a static initializer of
// the world's file does it), as a block made before would be freed through it.
bool InstallBulletMemory();

// `count` more free blocks of `size` bytes made now, or fewer when negative (as far as they are
// free): room that an object made ahead of a race brings for what Bullet makes when the object
// enters the world.
void KeepBulletBlocks(std::size_t size, std::ptrdiff_t count);
// For `bodies` more rigid bodies (fewer when negative): a broadphase proxy, a tree leaf and its
// inner node each.
void KeepBodyRoom(std::ptrdiff_t bodies);
// For `colliders` more colliders: as for a body (in the broadphase or in a compound), and a box,
// sphere or capsule shape.
void KeepColliderRoom(std::ptrdiff_t colliders);

}  // namespace engine::physics::detail
