#pragma once

#include <vector>

#include "engine/data/field_table.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/contacts/interactable_part.h"
#include "game/world/entities/generation_element.h"

namespace engine::physics {
class Collider;
struct Collision;
}  // namespace engine::physics

namespace Tavrin::Application::Entities {

// A world object a racer can touch. Its parts (InteractablePart on the object and below) add
// effects by contact kind; subclasses add the reactions of their kind.
class Interactable : public GenerationElement {
  public:
    struct Values {
        bool isDeadly = false;  // kills the player on touch while obstacles are deadly
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { isDeadly = values.isDeadly; }

    // A racer touched the object: the parts invoked on racers, in list order.
    virtual void OnInteractionWithCharacter(Character& character);
    // The player touched it: the parts invoked on the player.
    virtual void OnInteractionWithPlayer(Player& player);
    // Any collider touched it: the parts invoked on any contact.
    virtual void OnInteraction(engine::physics::Collider& collider);
    // Whether the player's touch raises PlayerInteractedWithInteractable.
    virtual bool IsInteractableEventsRequired() const { return true; }

    // Both contact kinds forward the other collider to OnInteraction, racer or not.
    void OnCollisionEnter(const engine::physics::Collision& collision) override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    // Rebuilds the parts list.
    void OnEnable() override;

    const std::vector<InteractablePart*>& interactableParts() const { return interactableParts_; }
    // The racer reaction this object's class selects.
    Contact::Kind contactKind() const { return contactKind_; }

    bool isDeadly = false;

  protected:
    Interactable() = default;
    // Each class with a reaction of its own names its kind in its constructor; the most derived
    // one runs last and wins, which is the first match of the reaction order, since the kinds'
    // subtrees do not overlap.
    void SetContactKind(Contact::Kind kind) { contactKind_ = kind; }

  private:
    // The parts of that invoke type, in list order.
    template <class F>
    void RunParts(InteractablePart::InvokeType type, F&& run);

    std::vector<InteractablePart*> interactableParts_;
    Contact::Kind contactKind_ = Contact::Kind::None;
};

}  // namespace Tavrin::Application::Entities
