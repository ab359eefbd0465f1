/*
 * Spreads a touch on a world object to the parts attached to it. Enabling the object lists its
 * parts, and each reaction then walks that list and runs the parts whose invoke type matches.
 * Collision and trigger callbacks both end in OnInteraction, while the racer and player reactions
 * are separate entry points that these callbacks do not call.
 */
#include "game/world/entities/contacts/interactable.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "game/world/entities/contacts/interactable_part.h"

namespace Tavrin::Application::Entities {
namespace {

// Depth first from the object, inactive objects too; only objects that ever carried a part are asked.
void ListParts(const engine::SceneObject& object, std::vector<InteractablePart*>& out) {
    // The mask tests one bit: groups of 3 pass, groups of 1 skip the lookup but still descend to
    // the children. The shared list relies on GetComponents appending to it.
    if (object.groups() & InteractablePart::kGroup) object.GetComponents<InteractablePart>(out);
    for (const engine::SceneObject* child : object.children()) ListParts(*child, out);
}

}  // namespace

const engine::data::FieldTable<Interactable::Values>& Interactable::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"isDeadly", &Values::isDeadly}};
    return table;
}

template <class F>
void Interactable::RunParts(InteractablePart::InvokeType type, F&& run) {
    // A part must not cause this object to be enabled again while it runs, because OnEnable
    // rebuilds the list this loop is walking.
    for (InteractablePart* part : interactableParts_)
        if (part->invokeType == type) run(*part);
}

void Interactable::OnInteractionWithCharacter(Character& character) {
    RunParts(InteractablePart::InvokeType::InteractionWithCharacter,
             [&](InteractablePart& part) { part.OnInteractionWithCharacter(character); });
}

void Interactable::OnInteractionWithPlayer(Player& player) {
    RunParts(InteractablePart::InvokeType::InteractionWithPlayer,
             [&](InteractablePart& part) { part.OnInteractionWithPlayer(player); });
}

void Interactable::OnInteraction(engine::physics::Collider& collider) {
    RunParts(InteractablePart::InvokeType::Interaction,
             [&](InteractablePart& part) { part.OnInteraction(collider); });
}

void Interactable::OnCollisionEnter(const engine::physics::Collision& collision) {
    // A collision may carry no collider, and OnInteraction takes a reference, so such a contact is
    // dropped.
    if (collision.collider) OnInteraction(*collision.collider);
}

void Interactable::OnTriggerEnter(engine::physics::Collider& other) {
    OnInteraction(other);
}

void Interactable::OnEnable() {
    GenerationElement::OnEnable();
    // Depth first from the object itself, so its own parts come first; a part is listed once.
    interactableParts_.clear();
    // Parts added below the object later are not run until it is enabled again.
    ListParts(object(), interactableParts_);
}

}  // namespace Tavrin::Application::Entities
