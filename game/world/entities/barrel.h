#pragma once

#include "game/world/entities/blowable.h"

namespace Tavrin::Application::Entities {

// A barrel of explosives.
class Barrel : public Blowable {
  public:
    // Its own reaction replaces the parts invoked on racers.
    void OnInteractionWithCharacter(Character& character) override;
    virtual void Detach(Character& /*character*/) {}

  protected:
    Barrel() = default;
};

}  // namespace Tavrin::Application::Entities
