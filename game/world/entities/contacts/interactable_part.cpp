/*
 * Sends all three contact reactions to Action by default, so a part that does not care who touched
 * it overrides Action alone.
 */
#include "game/world/entities/contacts/interactable_part.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<InteractablePart::Values>& InteractablePart::Values::Fields() {
    // Built on the first call and shared by every later one.
    static const engine::data::FieldTable<Values> table{{"invokeType", &Values::invokeType}};
    return table;
}

void InteractablePart::OnInteractionWithCharacter(Character&) {
    Action();
}

void InteractablePart::OnInteractionWithPlayer(Player&) {
    Action();
}

void InteractablePart::OnInteraction(engine::physics::Collider&) {
    Action();
}

}  // namespace Tavrin::Application::Entities
