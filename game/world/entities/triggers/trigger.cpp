/*
 * Disables the collider found on the trigger's own object; a trigger without one is left
 * unchanged.
 */
#include "game/world/entities/triggers/trigger.h"

#include "engine/physics/collider.h"

namespace Tavrin::Application::Entities {

void SwitchOffCollider(Interactable& trigger) {
    if (auto* collider = trigger.GetComponent<engine::physics::Collider>()) collider->SetEnabled(false);
}

}  // namespace Tavrin::Application::Entities
