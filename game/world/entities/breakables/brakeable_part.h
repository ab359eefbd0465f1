#pragma once

#include "game/world/entities/obstacles/physic_object.h"

namespace Tavrin::Application::Entities {

// A broken-off piece of a breakable: on creation it leaves its owner where it is, waits, shrinks
// away and disposes itself.
class BrakeablePart : public PhysicObject {
  public:
    static constexpr float kMinWait = 2.f;  // seconds of scaled time before it shrinks
    static constexpr float kMaxWait = 4.f;
    static constexpr float kShrinkTime = 1.f;

    bool IsShouldFireCharacterHitEvent() const override { return false; }

  protected:
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
