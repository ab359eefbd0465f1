#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The index of a free slot: the last one freed, or a new slot appended to `slots`.
template <class Slots>
std::uint32_t TakeSlot(std::vector<std::uint32_t>& freeSlots, Slots& slots) {
    if (!freeSlots.empty()) {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace engine
