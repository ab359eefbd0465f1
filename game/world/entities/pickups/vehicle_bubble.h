#pragma once

#include "game/world/entities/entity.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Tavrin::Application::Entities {

// The bubble around a vehicle-change trigger's vehicle: it bursts when the player takes it.
class VehicleBubble : public Entity {
  public:
    static constexpr float kHideTime = 0.3f;

    // Raises VehicleBubblePicked, shrinks away and plays the pick-up particles.
    void StartHideAnimation();

    engine::fx::ParticleSystem* pickUpParticle = nullptr;
};

}  // namespace Tavrin::Application::Entities
