#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine::physics {
class Collider;
struct RaycastHit;
}  // namespace engine::physics

namespace Tavrin::Application::Entities {

class Drum;
class Element;
class Interactable;

// How a racer's contact reaches a world object: which entity a collider belongs to, which
// reaction of the racer the object's kind selects, and the drum below a landing racer.
class Contact {
  public:
    // The racer reaction an interactable selects; the first matching kind wins, in this order.
    enum class Kind : std::int32_t {
        None = 0,  // Obstacle, Drum, Coin, Key: no kind-specific reaction
        ChangeMechanicTrigger,
        ChangePositionXTrigger,
        ControllDisableTrigger,
        Trigger,  // the slow-motion triggers: no racer reaction
        BoostAir,
        BoostGround,
        Boost,  // a boost of another kind: boosted only
        Mine,
        Barrel,
        PhysicObject,  // every other physics object, balloons and broken pieces included
    };

    // The nearest Element on the collider's object or its ancestors; null when there is none.
    static Element* FindElement(const engine::physics::Collider& collider);
    // The kind the object's class stored when it was made; no cast walks the class tree.
    static Kind Classify(const Interactable& interactable);

    // Sphere of this radius swept straight down, unlimited, on the layer "Interactable".
    static constexpr float kDrumCastRadius = 2.f;
    static constexpr glm::vec3 kDrumCastOffset{0.f, 3.f, 2.f};  // from the racer's position
    // The drum below a racer landing at `position`, from the first hit of the cast; null when the
    // cast hits nothing or the hit object holds no drum. The hit goes to `hit` either way.
    static Drum* CastLandingDrum(const glm::vec3& position, engine::physics::RaycastHit& hit);
};

}  // namespace Tavrin::Application::Entities
