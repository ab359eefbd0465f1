#pragma once

#include "game/world/entities/interactable.h"

namespace Tavrin::Application::Entities {

// A pickup that the magnet pulls toward the player.
class Magnetable : public Interactable {
  public:
    virtual void Collect() {}
    // Units, units per second and units; the kind decides.
    virtual float GetMagnetDistance() const = 0;
    virtual float GetMagnetSpeed() const = 0;
    virtual float GetMagnetEpsilon() const = 0;
    virtual bool IsMagnetAvailable() const { return true; }
};

}  // namespace Tavrin::Application::Entities
