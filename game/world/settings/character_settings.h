#pragma once

#include "engine/data/field_table.h"

namespace Tavrin::Application::Settings {

// The movement constants of one mechanic (glider, on foot, parachute, jetpack flight).
struct CharacterSettings {
    float characterGravity = 0.f;       // vertical velocity lost per airborne step, divided by 50
    float characterUpPower = 0.f;       // thrust while holding to fly
    float characterDefaultSpeed = 0.f;  // forward speed, units per second
    float characterMaxFallSpeed = 0.f;  // soft limit of the downward velocity (positive)
    float characterMaxUpSpeed = 0.f;    // soft limit of the upward velocity
    static const engine::data::FieldTable<CharacterSettings>& Fields();
};

}  // namespace Tavrin::Application::Settings
