#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/entities/ref.h"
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
    virtual void SetOwner(Character& owner);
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

    // By id: a racer is pooled and handed out again, and a vehicle left behind outlives it.
    Tavrin::Entities::Ref<Character> character;
    glm::vec3 startPosition{0.f};
    glm::quat startRotation{1.f, 0.f, 0.f, 0.f};
    // The saved parent, by id for as long as it lives (the racer's root serves every hand-out of
    // the racer): it belongs to the racer, which a left-behind vehicle may outlive.
    Tavrin::Entities::LifetimeRef<Tavrin::Entities::Node> parent;

  protected:
    void OnCreate() override { SaveStartPosition(); }
};

}  // namespace Tavrin::Application::Entities
