#pragma once

#include "game/world/entities/contacts/interactable.h"

namespace Tavrin::Application::Entities {

// An invisible volume that switches something for the racer that enters it.
class Trigger : public Interactable {
  public:
    Trigger() { SetContactKind(Contact::Kind::Trigger); }
    // Triggers never raise PlayerInteractedWithInteractable.
    bool IsInteractableEventsRequired() const override { return false; }
};

// Switches the trigger's own collider off, so it fires once until its block is laid again.
void SwitchOffCollider(Interactable& trigger);

}  // namespace Tavrin::Application::Entities
