#pragma once

#include <string_view>

#include "game/world/entities/interactable.h"

namespace Tavrin::Application::Entities {

// A speed boost: the racer that touches it is boosted.
class Boost : public Interactable {
  public:
    // The clip the boost plays when touched.
    virtual std::string_view GetAnimationName() const = 0;
};

}  // namespace Tavrin::Application::Entities
