#pragma once

#include <cstdint>

namespace engine {

// Generational id of a scene object: a stale id resolves to nothing, never to a newer object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is the null id

    bool IsValid() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace engine
