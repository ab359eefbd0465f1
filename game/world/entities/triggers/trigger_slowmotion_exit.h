#pragma once

#include "engine/data/field_table.h"
#include "game/world/entities/triggers/trigger.h"

namespace Tavrin::Application::Entities {

// Ends the slow motion when the player enters: the time scale goes back to 1 over `time`.
class TriggerSlowmotionExit : public Trigger {
  public:
    struct Values : Interactable::Values {
        float time = 0.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    void OnInteractionWithPlayer(Player& player) override;

    float time = 0.f;  // seconds
};

}  // namespace Tavrin::Application::Entities
