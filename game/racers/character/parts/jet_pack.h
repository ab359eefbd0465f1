#pragma once

#include <cstdint>

#include "engine/data/field_table.h"
#include "game/racers/character/parts/vehicle.h"
#include "game/racers/sounds/vehicle_sounds.h"

namespace Tavrin::Application::Entities {

// The jetpack of the finish flight, taken anew from the parts pool on every racer reset.
class JetPack : public Vehicle, public IJetpackSounds {
  public:
    enum class State : std::int32_t { Idle = 0, Fly, Landed };

    // The template's values: the flight loop.
    struct Values {
        Tavrin::Audio::Reference flyTexture;
        static const engine::data::FieldTable<Values>& Fields() {
            static const engine::data::FieldTable<Values> table{{"flyTexture", &Values::flyTexture}};
            return table;
        }
    };
    void ApplyValues(const Values& values) { flyTexture = values.flyTexture; }
    const Tavrin::Audio::Reference& GetFlyTexture() const override { return flyTexture; }

    virtual void ChangeState(State next) { state = next; }
    void CharacterReset(Character& owner) override {
        Vehicle::CharacterReset(owner);
        state = State::Idle;
    }

    State state = State::Idle;
    Tavrin::Audio::Reference flyTexture;
};

}  // namespace Tavrin::Application::Entities
