#pragma once

#include "engine/data/field_table.h"
#include "game/world/entities/triggers/trigger.h"

namespace Tavrin::Application::Entities {

// Moves the player sideways on entry, once.
class ChangePositionXTrigger : public Trigger {
  public:
    ChangePositionXTrigger() { SetContactKind(Contact::Kind::ChangePositionXTrigger); }
    static constexpr float kDefaultNeededX = 7.77f;

    struct Values : Interactable::Values {
        float neededX = kDefaultNeededX;  // world x the player moves to
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) {
        Interactable::ApplyValues(values);
        neededX = values.neededX;
    }

    // The parts, then the collider off.
    void OnInteractionWithPlayer(Player& player) override;

    float neededX = kDefaultNeededX;
};

}  // namespace Tavrin::Application::Entities
