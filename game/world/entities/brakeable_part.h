#pragma once

#include "game/world/entities/physic_object.h"

namespace Tavrin::Application::Entities {

// A broken-off piece of a breakable.
class BrakeablePart : public PhysicObject {
  public:
    bool IsShouldFireCharacterHitEvent() const override { return false; }
};

}  // namespace Tavrin::Application::Entities
