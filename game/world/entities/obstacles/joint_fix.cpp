#include "game/world/entities/obstacles/joint_fix.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace Tavrin::Application::Entities {

void JointFix::OnCreate() {
    GenerationElement::OnCreate();
    auto* joint = GetComponent<engine::physics::Joint>();
    if (!joint) return;
    const glm::vec3 here = GetPosition();
    // The connected anchor is in world space only without a connected body; with one it is in that
    // body's space, so the same place is given there.
    const engine::physics::RigidBody* body = joint->connectedBody();
    if (!body) {
        joint->SetConnectedAnchor(here);
        return;
    }
    joint->SetConnectedAnchor(body->object().transform().InverseTransformPoint(here));
}

}  // namespace Tavrin::Application::Entities
