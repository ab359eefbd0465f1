#pragma once

#include <cstdint>
#include <span>

#include "engine/core/component.h"
#include "engine/data/codec.h"
#include "engine/data/field_table.h"

namespace engine::physics {
class Collider;
}

namespace Tavrin::Application::Entities {

class Character;
class Player;

// A small component that adds an effect to an interactable without code of its own: its Action
// runs when the contact named by invokeType reaches the interactable it belongs to.
class InteractablePart : public engine::Component {
  public:
    enum class InvokeType : std::int32_t {
        Interaction = 0,               // any collider touched the object
        InteractionWithCharacter = 1,  // a racer touched it
        InteractionWithPlayer = 2,     // the player touched it
    };

    struct Values {
        InvokeType invokeType = InvokeType::Interaction;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { invokeType = values.invokeType; }

    // Each runs Action; parts that need the toucher override them.
    virtual void OnInteractionWithCharacter(Character& character);
    virtual void OnInteractionWithPlayer(Player& player);
    virtual void OnInteraction(engine::physics::Collider& collider);
    virtual void Action() {}

    // The objects that carry a part are marked (SceneObject::groups), so an interactable lists its
    // parts without asking every component below it. Bit 0 is the framework's.
    static constexpr std::uint8_t kGroup = 1u << 1;
    std::uint8_t Groups() const override { return kGroup; }

    InvokeType invokeType = InvokeType::Interaction;
};

inline constexpr engine::data::EnumName<InteractablePart::InvokeType> kInvokeTypeNames[] = {
    {"Interaction", InteractablePart::InvokeType::Interaction},
    {"InteractionWithCharacter", InteractablePart::InvokeType::InteractionWithCharacter},
    {"InteractionWithPlayer", InteractablePart::InvokeType::InteractionWithPlayer}};
constexpr std::span<const engine::data::EnumName<InteractablePart::InvokeType>> EnumNames(
    InteractablePart::InvokeType) {
    return kInvokeTypeNames;
}

}  // namespace Tavrin::Application::Entities
