#pragma once

#include "game/world/entities/breakables/aerostat_simple.h"

namespace Tavrin::Application::Entities {

class Barrel;

// A balloon carrying a barrel.
class AerostatWithBarrel : public AerostatSimple {
  public:
    // Its own reaction replaces the parts invoked on racers: the barrel drops (unless it blew up
    // already), then the balloon blows up and breaks.
    void OnInteractionWithCharacter(Character& character) override;

    Barrel* barrel = nullptr;
};

}  // namespace Tavrin::Application::Entities
