#pragma once

#include "game/world/entities/interactable.h"

namespace Tavrin::Application::Entities {

// The landing drum of the finish: it hands out the landing multiplier.
class Drum : public Interactable {
  public:
    virtual void OnPlayerCollidedWithDrum(Player& /*player*/) {}
    virtual void EnableColorEffect() {}
    virtual void DisableColorEffect() {}
};

}  // namespace Tavrin::Application::Entities
