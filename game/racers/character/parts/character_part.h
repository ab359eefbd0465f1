#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/world/entities/element.h"

namespace engine::physics {
class Collider;
}

namespace Tavrin::Application::Entities {

class Character;

// A piece of a racer below its root (rider, vehicles, jetpack) that the racer tells what it does.
// Every hook is empty here; the parts fill in the ones they show.
class CharacterPart : public Element {
  public:
    // The racer that owns the part.
    virtual void SetOwner(Character& owner) { character = &owner; }
    // SetOwner, then back to the saved start transform.
    virtual void CharacterReset(Character& owner);
    virtual void OnCharacterMechanicChanged() {}
    virtual void OnGrounded() {}
    virtual void OnBoosted() {}
    virtual void OnFinished() {}
    virtual void OnLosed() {}
    virtual void OnControllingStarted() {}
    virtual void OnControllingStopped() {}
    // Re-parents to the saved parent and restores the saved local position and rotation.
    virtual void SetToStartPosition();
    // Remembers the current parent, local position and rotation.
    virtual void SaveStartPosition();

    Character* character = nullptr;
    glm::vec3 startPosition{0.f};
    glm::quat startRotation{1.f, 0.f, 0.f, 0.f};
    Tavrin::Entities::Node* parent = nullptr;

  protected:
    void OnCreate() override { SaveStartPosition(); }
};

}  // namespace Tavrin::Application::Entities
