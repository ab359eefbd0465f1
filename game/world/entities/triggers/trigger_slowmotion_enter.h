#pragma once

#include "engine/data/field_table.h"
#include "game/world/entities/triggers/trigger.h"

namespace Tavrin::Application::Entities {

// Starts the slow motion when the player enters: the time scale moves to `value` over `time`.
class TriggerSlowmotionEnter : public Trigger {
  public:
    struct Values : Interactable::Values {
        float time = 0.f;
        float value = 1.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    void OnInteractionWithPlayer(Player& player) override;

    float time = 0.f;   // seconds
    float value = 1.f;  // target time scale
};

}  // namespace Tavrin::Application::Entities
