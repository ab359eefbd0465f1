#pragma once

#include <cstdint>

#include "game/racers/character/parts/vehicle.h"

namespace Tavrin::Application::Entities {

// The jetpack of the finish flight, taken anew from the parts pool on every racer reset.
class JetPack : public Vehicle {
  public:
    enum class State : std::int32_t { Idle = 0, Fly, Landed };

    virtual void ChangeState(State next) { state = next; }
    void CharacterReset(Character& owner) override {
        Vehicle::CharacterReset(owner);
        state = State::Idle;
    }

    State state = State::Idle;
};

}  // namespace Tavrin::Application::Entities
