#pragma once

#include "engine/data/field_table.h"

namespace Tavrin::Application::Settings {

// The template of a racer's speed multiplier: its bounds and how fast it moves between them.
// Each racer makes its own running copy from it.
struct SpeedModificationSettings {
    float defaultMaxValue = 0.f;
    float defaultMinValue = 0.f;
    float acceleration = 0.f;    // per second while accelerating
    float deacceleration = 0.f;  // per second while decelerating
    static const engine::data::FieldTable<SpeedModificationSettings>& Fields();
};

}  // namespace Tavrin::Application::Settings
