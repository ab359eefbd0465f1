#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/world/entities/entity.h"

namespace engine::physics {
class Collider;
class RigidBody;
}  // namespace engine::physics

namespace Tavrin::Application::Entities {

// One bone of the rider's ragdoll: a body with its collider and a joint to its parent bone in the
// rig. Off, the bone is kinematic, its collider off, and it stands where the rig put it, so the
// animator poses it; on, physics owns it until it is turned off again.
class RagdollBone : public Entity {
  public:
    // Collider on, dynamic, at rest: physics takes the bone from the pose it is in.
    virtual void EnablePhysics();
    // Collider off, kinematic, and back to the local pose the bone was made with.
    virtual void DisablePhysics();
    // Back to the local position and rotation stored on creation.
    virtual void ResetTransform();
    void SetPhysicState(bool enabled);

    // Components of the bone's own object (they live as long as it does).
    engine::physics::Collider* collider = nullptr;
    engine::physics::RigidBody* rigidbody = nullptr;
    glm::vec3 originalPosition{0.f};
    glm::quat originalRotation{1.f, 0.f, 0.f, 0.f};

  protected:
    // Stores the collider, body and local pose, then hands the bone back to the rig.
    void OnCreate() override;
};

}  // namespace Tavrin::Application::Entities
