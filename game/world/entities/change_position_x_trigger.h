#pragma once

#include "engine/data/field_table.h"
#include "game/world/entities/trigger.h"

namespace Tavrin::Application::Entities {

// Moves the player sideways on entry.
class ChangePositionXTrigger : public Trigger {
  public:
    struct Values : Interactable::Values {
        float neededX = 0.f;  // world x the player moves to
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) {
        Interactable::ApplyValues(values);
        neededX = values.neededX;
    }

    float neededX = 0.f;
};

}  // namespace Tavrin::Application::Entities
