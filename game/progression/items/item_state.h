#pragma once

#include <cstdint>

namespace Tavrin::Application::Items {

// Whether the player owns an item. Stored as its integer value.
enum class ItemState : std::int32_t { Locked = 0, Unlocked = 1 };

}  // namespace Tavrin::Application::Items
