#pragma once

#include "game/world/entities/breakables/blowable.h"

namespace Tavrin::Application::Entities {

class Particles;

// A mine: it kicks the racer up.
class Mine : public Blowable {
  public:
    Mine() { SetContactKind(Contact::Kind::Mine); }
    // Raises MineBlow (and MineBlowFromPlayer for the player), plays the explosion detached.
    void OnBlow(Character& character) override;

    Particles* explosion = nullptr;
};

}  // namespace Tavrin::Application::Entities
