#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/world/generation/controller.h"

namespace Tavrin::Application::Generation {

class BlocksController;

// The track as the race managers drive it: its controllers in laying order (the level's blocks,
// then the location's finish blocks from the level's end on).
struct Track {
    std::vector<std::unique_ptr<Controller>> controllers;
    // The first controller, which lays the level's blocks.
    BlocksController* level = nullptr;

    static Track Create();
};

// The active zone's bottom / top (world y) of the live level block closest to z; none while no
// level block is live.
std::optional<float> FloorAt(const BlocksController& level, float z);
std::optional<float> CeilingAt(const BlocksController& level, float z);
// Where the live level track begins (world z): behind it the blocks have been cleared. None while
// no level block is live.
std::optional<float> StartOf(const BlocksController& level);
// The level generator's next drum multiplier (1.0 for the first drum after a reset, then 0.1 more).
float NextDrumMultiplier(BlocksController& level);

}  // namespace Tavrin::Application::Generation
