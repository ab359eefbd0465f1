#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/world/entities/entity.h"

namespace engine {
class SceneObject;
}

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

// The ragdoll of one rig, for the rider that wears it: the rig's bones, found once, switched and
// pushed together. The rider keeps its animator off while the ragdoll is on (they would fight
// over the bones).
class RagdollRig {
  public:
    // The bones below root (inactive included) in tree order; each one not yet created is created,
    // which stores its pose and turns its physics off.
    void Init(engine::SceneObject& root);
    // Every bone's SetPhysicState: on, the bodies fall from the pose the rig stands in; off, the
    // bones are back in the rig's pose.
    void SetPhysicState(bool enabled);
    // Once, each bone's body takes the force (20 v.x, 40, 20 v.z): thrown on along the racer's
    // heading and up, whatever its vertical speed.
    void SetForce(const glm::vec3& velocity);

    const std::vector<RagdollBone*>& bones() const { return bones_; }
    bool enabled() const { return enabled_; }

    static constexpr float kForceScale = 20.f;
    static constexpr float kForceLift = 2.f;  // the vertical part, before scaling

  private:
    std::vector<RagdollBone*> bones_;
    bool enabled_ = false;
};

}  // namespace Tavrin::Application::Entities
