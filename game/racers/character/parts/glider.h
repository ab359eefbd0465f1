#pragma once

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "game/racers/character/parts/vehicle.h"
#include "game/racers/sounds/vehicle_sounds.h"

namespace Tavrin::Application::Entities {

// The glider the racer sits in.
class Glider : public Vehicle, public IGliderSounds {
  public:
    // The template's values: the seat and the sound overrides.
    struct Values : GliderSounds {
        glm::vec3 driverPosition{0.f};
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) {
        driverPosition = values.driverPosition;
        sounds = values;
    }
    const GliderSounds& GetGliderSounds() const override { return sounds; }

    // The rider's seat, local to the rider's parent.
    glm::vec3 driverPosition{0.f};
    GliderSounds sounds;
};

}  // namespace Tavrin::Application::Entities
