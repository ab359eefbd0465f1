#pragma once

#include <string>

#include "engine/data/field_table.h"
#include "game/world/entities/triggers/trigger.h"
#include "game/world/settings/character_types.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Tavrin::Application::Entities {

class VehicleBubble;

// Changes the player's vehicle on entry, once: the bubble around the vehicle bursts and the
// trigger's collider goes off.
class ChangeMechanicTrigger : public Trigger {
  public:
    ChangeMechanicTrigger() { SetContactKind(Contact::Kind::ChangeMechanicTrigger); }
    struct Values : Interactable::Values {
        Settings::CharacterVehicleType entryVehicle = Settings::CharacterVehicleType::None;
        std::string entryPoint;  // name of an object below the trigger; empty for none
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    // The parts, then the bubble's hide and the collider off.
    void OnInteractionWithPlayer(Player& player) override;

    // The object the player flies into before the change: the stored in-block reference, else the
    // object below the trigger of the template's name; null when neither names one.
    engine::SceneObject* GetEntryPoint() const;

    engine::Transform* entryPoint = nullptr;
    VehicleBubble* bubble = nullptr;
    Settings::CharacterVehicleType entryVehicle = Settings::CharacterVehicleType::None;
    std::string entryPointName;
};

}  // namespace Tavrin::Application::Entities
