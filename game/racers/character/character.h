#pragma once

#include "game/world/entities/element.h"

namespace Tavrin::Application::Entities {

// The abstract racer; the player's racer and the bots derive from it.
class Character : public Element {
  protected:
    Character() = default;
};

}  // namespace Tavrin::Application::Entities
