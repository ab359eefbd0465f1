#pragma once

#include "game/world/entities/contacts/interactable.h"

namespace Tavrin::Application::Entities {

// A pickup that the magnet pulls toward the player.
class Magnetable : public Interactable {
  public:
    virtual void Collect() {}
    // Units, units per frame at distance 1, units; the kind decides, by the player's vehicle.
    virtual float GetMagnetDistance() const = 0;
    virtual float GetMagnetSpeed() const = 0;
    virtual float GetMagnetEpsilon() const = 0;
    virtual bool IsMagnetAvailable() const { return true; }

    // The pull, once per rendered frame during the Game phase: within the magnet distance the
    // pickup moves speed / distance toward the player (so faster as it nears, and not scaled by
    // the frame time); within the epsilon it is collected.
    void LateUpdate() override;

    bool isCollected = false;

  protected:
    Magnetable() { Wants(engine::kLateUpdate); }
};

}  // namespace Tavrin::Application::Entities
