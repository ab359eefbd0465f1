#pragma once

#include "game/world/entities/obstacles/physic_object.h"

namespace engine::physics {
class Collider;
class RigidBody;
}  // namespace engine::physics

namespace Tavrin::Application::Entities {

// A physics object racers pass through until one of them first touches it; from then on it is a
// free body the racers push around.
class TriggerPhysicObject : public PhysicObject {
  public:
    // The parts, then, when the collider is a racer's, the switch to a free body.
    void OnInteraction(engine::physics::Collider& collider) override;
    // Rebuilds the parts list and turns the object back into a kinematic trigger.
    void OnEnable() override;

    // Whether racers still pass through it.
    bool isTrigger() const;

    // The collider and rigid body of the object itself, taken when it is enabled.
    engine::physics::Collider* collider = nullptr;
    engine::physics::RigidBody* rigidbody = nullptr;

  protected:
    TriggerPhysicObject() = default;
};

}  // namespace Tavrin::Application::Entities
