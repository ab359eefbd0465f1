#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace Tavrin::Application::Generation {
class Controller;
class BlocksController;
}  // namespace Tavrin::Application::Generation

namespace Tavrin::Application::Managers {

// Owns the two generation controllers (level blocks first, then finish blocks): lays the start of
// the track on every PostReset and, in the Game and Jetpack phases, lays ahead and clears behind on
// every frame.
class GenerationManager {
  public:
    // Creates the controllers and subscribes PostReset and Update, once.
    static void EnsureInitialized();

    // The same step on every controller, in order. A failure of one controller is logged and the
    // next still runs, so one bad block does not stop the rest of the frame or reset.
    static void Reset();
    static void Generate();
    static void Clear();

    static Generation::BlocksController& GetBlocksController();
    // The live level blocks' floor and ceiling at z (world y); none while no level block is live.
    static std::optional<float> TrackFloorAt(float z);
    static std::optional<float> TrackCeilingAt(float z);
    // Where the live level blocks begin (world z); none while no level block is live.
    static std::optional<float> TrackStart();
    static const std::vector<std::unique_ptr<Generation::Controller>>& controllers();
};

}  // namespace Tavrin::Application::Managers
