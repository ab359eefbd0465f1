#pragma once

#include <glm/vec3.hpp>

#include "framework/services/audio/node_handle.h"

namespace Tavrin::Application::Entities {
class Rocket;
}

namespace Tavrin::Application::Managers {

// One-shot sounds of level, world-object, rocket and interface events, and the looped wind of the
// jetpack flight from the finish to the landing.
class SoundManager {
  public:
    // Where a rocket is; the racers, which own rockets, answer it. Without one a rocket's sounds
    // play where their node starts.
    using RocketPosition = glm::vec3 (*)(const Entities::Rocket& rocket);

    // Subscribes the events of the table, once.
    static void EnsureInitialized();
    static void SetRocketPosition(RocketPosition position);

    // The wind's play while it is on; null otherwise.
    static Audio::NodeHandle windTexture();
    // Stops the wind and forgets its node.
    static void StopWind();
};

}  // namespace Tavrin::Application::Managers
