#pragma once

#include "game/world/entities/magnetable.h"

namespace Tavrin::Application::Entities {

// A coin: any racer's touch collects it.
class Coin : public Magnetable {
  public:
    // Its own reaction replaces the parts invoked on racers.
    void OnInteractionWithCharacter(Character& character) override;

  protected:
    Coin() = default;
};

}  // namespace Tavrin::Application::Entities
