/*
 * Handles the trigger that changes the player's vehicle: it loads the template values, reacts to
 * the player's entry and finds the entry point. The entry point comes either from a stored
 * reference or from a name that is looked up below the trigger on each call.
 */
#include "game/world/entities/triggers/change_mechanic_trigger.h"

#include "engine/core/scene_object.h"
#include "game/world/entities/pickups/vehicle_bubble.h"

namespace Tavrin::Application::Entities {

namespace {

// Depth-first search that doesn't test the root itself. A match deep below the first child wins
// over a second child of the same name.
engine::SceneObject* FindBelow(const engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::SceneObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

const engine::data::FieldTable<ChangeMechanicTrigger::Values>& ChangeMechanicTrigger::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"isDeadly", &Values::isDeadly},
                                                        {"entryVehicle", &Values::entryVehicle},
                                                        {"entryPoint", &Values::entryPoint}};
    return table;
}

void ChangeMechanicTrigger::ApplyValues(const Values& values) {
    Interactable::ApplyValues(values);
    // The template gives the entry point as a name, so it goes to entryPointName; the entryPoint
    // pointer stays untouched.
    entryVehicle = values.entryVehicle;
    entryPointName = values.entryPoint;
}

void ChangeMechanicTrigger::OnInteractionWithPlayer(Player& player) {
    Trigger::OnInteractionWithPlayer(player);
    if (bubble) bubble->StartHideAnimation();
    SwitchOffCollider(*this);
}

engine::SceneObject* ChangeMechanicTrigger::GetEntryPoint() const {
    if (entryPoint) return &entryPoint->object();
    if (entryPointName.empty()) return nullptr;
    return FindBelow(object(), entryPointName);
}

}  // namespace Tavrin::Application::Entities
