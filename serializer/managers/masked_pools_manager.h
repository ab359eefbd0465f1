#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/exception.h"
#include "serializer/managers/masked_pool.h"

namespace Tavrin::Managers {

// The pools of bare objects by mask text, created and prewarmed from the serialization
// configuration when start-up's walk reaches this manager (or at the first use).
class MaskedPoolsManager {
  public:
    static void EnsureInitialized();
    // A bare object of that mask; a mask without a pool fails listing the mask's types.
    static Serialization::ComponentsController& Take(std::string_view mask);
    // The error of a mask without a pool, naming the mask's component types.
    static Exception NoPoolError(std::string_view mask);
    // Back to the pool of the controller's mask.
    static void Put(Serialization::ComponentsController& controller);
    // The pool of a mask text; null when none.
    static MaskedPool* Find(std::string_view mask);

    // Forgets the pools; registered with the ResetRegistry.
    static void Reset();
    // Counts the clears: a pool found before one is gone after it.
    static std::uint32_t generation();
};

}  // namespace Tavrin::Managers
