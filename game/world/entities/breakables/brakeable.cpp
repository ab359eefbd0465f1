#include "game/world/entities/breakables/brakeable.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "game/world/entities/breakables/brakeable_part.h"

namespace Tavrin::Application::Entities {

void Brakeable::OnCreate() {
    TriggerPhysicObject::OnCreate();
    isBroken_ = false;
}

void Brakeable::OnInteractionWithCharacter(Character&) {
    Brake();
}

namespace {
// One list for every break, so a break in the race allocates nothing. Its room (more pieces than
// any breakable of ours has) is made at start-up, not at the first break.
std::vector<BrakeablePart*> MakeBreakList() {
    std::vector<BrakeablePart*> parts;
    parts.reserve(64);
    return parts;
}
std::vector<BrakeablePart*> breakParts = MakeBreakList();
}  // namespace

void Brakeable::Brake() {
    // An object that stays in place (a rope window) is touched again and again; it breaks once.
    if (isBroken_) return;
    isBroken_ = true;
    // Taken whole before any piece is created: a piece's creation moves it out of this tree.
    std::vector<BrakeablePart*>& parts = breakParts;
    parts.clear();
    object().GetComponentsInChildren<BrakeablePart>(parts, true);
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->Create(true);
    OnBroked();
    if (IsShouldDisableMainObject()) Dispose();
}

}  // namespace Tavrin::Application::Entities
