#pragma once

#include <cstdint>

namespace Tavrin::Application::Managers {

// Where a mission stands in the current cycle; stored as its number.
enum class MissionState : std::int32_t {
    None = 0,        // not part of the current cycle
    InProgress = 1,  // counting
    Ready = 2,       // target reached, reward not claimed
    Completed = 3,   // claimed
};

}  // namespace Tavrin::Application::Managers
