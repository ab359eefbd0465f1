/*
 * Answers a racer's contact queries: the owning element, its stored reaction kind, and the drum
 * under a landing racer.
 */
#include "game/world/entities/contacts/contact.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "game/layers.h"
#include "game/world/entities/contacts/interactable.h"
#include "game/world/entities/obstacles/drum.h"

namespace Tavrin::Application::Entities {

Element* Contact::FindElement(const engine::physics::Collider& collider) {
    return collider.object().GetComponentInParent<Element>();
}

// Stays None when no constructor in the object's class chain set a kind.
Contact::Kind Contact::Classify(const Interactable& interactable) {
    return interactable.contactKind();
}

// For a racer at (0, 0, 10) the sphere's centre starts at (0, 3, 12), so its lowest point is at y
// = 1. Only the first hit counts: another interactable above the drum gives null.
Drum* Contact::CastLandingDrum(const glm::vec3& position, engine::physics::RaycastHit& hit) {
    hit = {};
    if (!engine::physics::SphereCast(position + kDrumCastOffset, kDrumCastRadius, {0.f, -1.f, 0.f}, hit,
                                     engine::physics::kInfinity, kInteractableMask))
        return nullptr;
    return hit.collider ? hit.collider->object().GetComponentInParent<Drum>() : nullptr;
}

}  // namespace Tavrin::Application::Entities
