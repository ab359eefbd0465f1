#pragma once

#include "game/world/entities/aerostat_simple.h"

namespace Tavrin::Application::Entities {

// A balloon carrying a barrel.
class AerostatWithBarrel : public AerostatSimple {
  public:
    // Its own reaction replaces the parts invoked on racers.
    void OnInteractionWithCharacter(Character& character) override;

  protected:
    AerostatWithBarrel() = default;
};

}  // namespace Tavrin::Application::Entities
