#pragma once

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "game/racers/character/parts/vehicle.h"

namespace Tavrin::Application::Entities {

// The glider the racer sits in.
class Glider : public Vehicle {
  public:
    struct Values {
        glm::vec3 driverPosition{0.f};
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { driverPosition = values.driverPosition; }

    // The rider's seat, local to the rider's parent.
    glm::vec3 driverPosition{0.f};
};

}  // namespace Tavrin::Application::Entities
