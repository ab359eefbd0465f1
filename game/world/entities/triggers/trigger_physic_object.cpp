/*
 * Runs an object that starts as a kinematic trigger and becomes a solid, free body at a racer's
 * first touch. Enabling it fetches its components again and restores the starting state, so a
 * reused object can be passed through once more.
 */
#include "game/world/entities/triggers/trigger_physic_object.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/element.h"
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Entities {

void TriggerPhysicObject::OnEnable() {
    PhysicObject::OnEnable();
    collider = object().GetComponent<engine::physics::Collider>();
    rigidbody = object().GetComponent<engine::physics::RigidBody>();
    if (collider) collider->SetTrigger(true);
    if (rigidbody) rigidbody->SetKinematic(true);
}

bool TriggerPhysicObject::isTrigger() const {
    // Without a collider nothing can block a racer, so the object counts as passable.
    return collider == nullptr || collider->isTrigger();
}

void TriggerPhysicObject::OnInteraction(engine::physics::Collider& other) {
    PhysicObject::OnInteraction(other);
    // Only a racer turns it solid: a falling barrel or a loose piece passes through.
    if (!rigidbody || !rigidbody->isKinematic()) return;
    Element* element = Contact::FindElement(other);
    if (!element || !Race::AsRacer(*element)) return;
    if (collider) collider->SetTrigger(false);
    // Clearing the kinematic flag also closes the check above, so the switch happens once per
    // enabling.
    rigidbody->SetKinematic(false);
}

}  // namespace Tavrin::Application::Entities
