/*
 * Turns a raw physics contact into game terms. An element is found by walking up from the
 * collider's object, and its reaction kind by testing its class with casts. The landing query
 * works without a contact: it sweeps a sphere down and looks for a drum the same way, upwards from
 * what was hit.
 */
#include "game/world/entities/contact.h"

#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "game/layers.h"
#include "game/world/entities/barrel.h"
#include "game/world/entities/boost_air.h"
#include "game/world/entities/boost_ground.h"
#include "game/world/entities/change_mechanic_trigger.h"
#include "game/world/entities/change_position_x_trigger.h"
#include "game/world/entities/controll_disable_trigger.h"
#include "game/world/entities/drum.h"
#include "game/world/entities/mine.h"

namespace Tavrin::Application::Entities {

Element* Contact::FindElement(const engine::physics::Collider& collider) {
    return collider.object().GetComponentInParent<Element>();
}

// Tests run from family to member, and the order matters because a cast to a base also succeeds
// for its subclasses. A BoostAir passes the Boost test, then matches the first inner one and
// returns BoostAir; a boost that is neither air nor ground falls through to Boost. Testing
// PhysicObject before Mine and Barrel would hide both kinds.
Contact::Kind Contact::Classify(const Interactable& x) {
    if (dynamic_cast<const Trigger*>(&x)) {
        if (dynamic_cast<const ChangeMechanicTrigger*>(&x)) return Kind::ChangeMechanicTrigger;
        if (dynamic_cast<const ChangePositionXTrigger*>(&x)) return Kind::ChangePositionXTrigger;
        if (dynamic_cast<const ControllDisableTrigger*>(&x)) return Kind::ControllDisableTrigger;
        return Kind::Trigger;
    }
    if (dynamic_cast<const Boost*>(&x)) {
        if (dynamic_cast<const BoostAir*>(&x)) return Kind::BoostAir;
        if (dynamic_cast<const BoostGround*>(&x)) return Kind::BoostGround;
        return Kind::Boost;
    }
    // Mines and barrels are physics objects by class but react as themselves.
    if (dynamic_cast<const Mine*>(&x)) return Kind::Mine;
    if (dynamic_cast<const Barrel*>(&x)) return Kind::Barrel;
    if (dynamic_cast<const PhysicObject*>(&x)) return Kind::PhysicObject;
    return Kind::None;
}

Drum* Contact::CastLandingDrum(const glm::vec3& position, engine::physics::RaycastHit& hit) {
    // Cleared first, so nothing the caller left in it is taken for this cast's result.
    hit = {};
    if (!engine::physics::SphereCast(position + kDrumCastOffset, kDrumCastRadius, {0.f, -1.f, 0.f}, hit,
                                     engine::physics::kInfinity, kInteractableMask))
        return nullptr;
    return hit.collider ? hit.collider->object().GetComponentInParent<Drum>() : nullptr;
}

}  // namespace Tavrin::Application::Entities
