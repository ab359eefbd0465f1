/*
 * Builds the level and finish controllers and offers the floor, ceiling, start and multiplier
 * queries as free functions, so callers need not know the generator behind them.
 */
#include "game/world/generation/track.h"

#include "game/world/generation/blocks_controller.h"
#include "game/world/generation/blocks_generator.h"
#include "game/world/generation/jetpack_blocks_controller.h"

namespace Tavrin::Application::Generation {

Track Track::Create() {
    Track track;
    auto level = std::make_unique<BlocksController>();
    track.level = level.get();
    track.controllers.push_back(std::move(level));
    // The finish controller keeps a reference to the level one. Both live on the heap, so moving
    // the Track leaves that reference and the level pointer valid.
    track.controllers.push_back(std::make_unique<JetpackBlocksController>(*track.level));
    return track;
}

std::optional<float> FloorAt(const BlocksController& level, float z) {
    return level.GetBlocksGenerator().GetClosestBlockActiveMin(z);
}

std::optional<float> CeilingAt(const BlocksController& level, float z) {
    return level.GetBlocksGenerator().GetClosestBlockActiveMax(z);
}

std::optional<float> StartOf(const BlocksController& level) {
    return level.GetBlocksGenerator().GetLiveStart();
}

float NextDrumMultiplier(BlocksController& level) {
    BlocksGenerator& generator = level.GetBlocksGenerator();
    // Advance first, then read: before the first update the multiplier is 0.
    generator.UpdateMultiplier();
    return generator.GetCurrentMultiplier();
}

}  // namespace Tavrin::Application::Generation
