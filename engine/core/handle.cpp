/*
 * Issues, retires and looks up slots, telling successive owners of one slot apart by generation.
 */
#include "engine/core/handle.h"

#include "engine/core/slots.h"

namespace engine {

HandleSlots::Issued HandleSlots::Take(void* owner) {
    const std::uint32_t index = TakeSlot(free_, owners_);
    // A new slot starts at 1; a reused one keeps the generation Release left.
    if (generations_.size() < owners_.size()) generations_.push_back(1);
    owners_[index] = owner;
    return {index, generations_[index]};
}

void HandleSlots::Release(std::uint32_t index) {
    const std::uint32_t next = generations_[index] + 1;
    generations_[index] = next == 0 ? 1 : next;  // 0 is the null handle
    owners_[index] = nullptr;
    free_.push_back(index);
}

void* HandleSlots::Find(std::uint32_t index, std::uint32_t generation) const {
    // Slot 3 issued at generation 1 moves to 2 on release, so the old pair finds nothing.
    if (index >= generations_.size() || generations_[index] != generation) return nullptr;
    return owners_[index];
}

}  // namespace engine
