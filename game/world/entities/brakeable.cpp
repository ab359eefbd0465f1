#include "game/world/entities/brakeable.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "game/world/entities/brakeable_part.h"

namespace Tavrin::Application::Entities {

void Brakeable::OnCreate() {
    TriggerPhysicObject::OnCreate();
    isBroken_ = false;
}

void Brakeable::OnInteractionWithCharacter(Character&) {
    Brake();
}

void Brakeable::Brake() {
    // An object that stays in place (a rope window) is touched again and again; it breaks once.
    if (isBroken_) return;
    isBroken_ = true;
    std::vector<BrakeablePart*> parts;
    object().GetComponentsInChildren<BrakeablePart>(parts, true);
    for (BrakeablePart* part : parts) part->Create(true);
    OnBroked();
    if (IsShouldDisableMainObject()) Dispose();
}

}  // namespace Tavrin::Application::Entities
