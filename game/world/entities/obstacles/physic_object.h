#pragma once

#include "game/world/entities/contacts/interactable.h"

namespace Tavrin::Application::Entities {

// A loose object the physics moves when a racer hits it.
class PhysicObject : public Interactable {
  public:
    // Whether the player's hit raises PlayerHitedPhysicObject.
    virtual bool IsShouldFireCharacterHitEvent() const { return true; }

  protected:
    PhysicObject() { SetContactKind(Contact::Kind::PhysicObject); }
};

}  // namespace Tavrin::Application::Entities
