#pragma once

#include <string>

#include "engine/data/field_table.h"
#include "game/world/entities/trigger.h"
#include "game/world/settings/character_types.h"

namespace engine {
class SceneObject;
}

namespace Tavrin::Application::Entities {

// Changes the player's vehicle on entry.
class ChangeMechanicTrigger : public Trigger {
  public:
    struct Values : Interactable::Values {
        Settings::CharacterVehicleType entryVehicle = Settings::CharacterVehicleType::None;
        std::string entryPoint;  // name of an object below the trigger; empty for none
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    // The object the player flies into before the change; null when the trigger names none or
    // no object below it has that name.
    engine::SceneObject* GetEntryPoint() const;

    Settings::CharacterVehicleType entryVehicle = Settings::CharacterVehicleType::None;
    std::string entryPointName;
};

}  // namespace Tavrin::Application::Entities
