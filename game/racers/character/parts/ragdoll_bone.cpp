/*
 * Hands a rider's bones over from the animator to physics and back. Each bone stores its local
 * pose on creation and returns to it whenever its physics goes off, while the rig passes one
 * switch or one push to all its bones. Init has to run first, since the other rig calls work on
 * the list it fills.
 */
#include "game/racers/character/parts/ragdoll_bone.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace Tavrin::Application::Entities {

void RagdollBone::OnCreate() {
    collider = object().GetComponent<engine::physics::Collider>();
    rigidbody = object().GetComponent<engine::physics::RigidBody>();
    originalPosition = transform().localPosition();
    originalRotation = transform().localRotation();
    // Must follow the two pose lines above, because DisablePhysics moves the bone to the stored
    // pose.
    DisablePhysics();
}

void RagdollBone::EnablePhysics() {
    if (collider) collider->SetEnabled(true);
    if (rigidbody) {
        rigidbody->SetKinematic(false);
        // Clears any speed left from an earlier fall.
        rigidbody->SetVelocity(glm::vec3(0.f));
        rigidbody->SetAngularVelocity(glm::vec3(0.f));
    }
}

void RagdollBone::DisablePhysics() {
    // Off and on again, so the body re-enters the world at the restored pose rather than being
    // dragged there from where it fell.
    object().SetActive(false);
    if (collider) collider->SetEnabled(false);
    if (rigidbody) rigidbody->SetKinematic(true);
    ResetTransform();
    object().SetActive(true);
}

void RagdollBone::ResetTransform() {
    transform().SetLocalPosition(originalPosition);
    transform().SetLocalRotation(originalRotation);
}

void RagdollBone::SetPhysicState(bool enabled) {
    if (enabled)
        EnablePhysics();
    else
        DisablePhysics();
}

void RagdollRig::Init(engine::SceneObject& root) {
    bones_.clear();
    root.GetComponentsInChildren(bones_, true);
    for (RagdollBone* bone : bones_) bone->Create(true);
    enabled_ = false;
}

void RagdollRig::SetPhysicState(bool enabled) {
    enabled_ = enabled;
    for (RagdollBone* bone : bones_) bone->SetPhysicState(enabled);
}

void RagdollRig::SetForce(const glm::vec3& velocity) {
    // The incoming vertical speed is dropped: a velocity of (3, -8, 10) becomes (3, 2, 10) and
    // then a force of (60, 40, 200).
    const glm::vec3 force = glm::vec3(velocity.x, kForceLift, velocity.z) * kForceScale;
    for (RagdollBone* bone : bones_) bone->SetForce(force.x, force.y, force.z);
}

}  // namespace Tavrin::Application::Entities
