#pragma once

#include "game/world/settings/speed_modification_settings.h"

namespace Tavrin::Application::Entities {

// One of a racer's running speed multipliers, made from a template of the game settings. It moves
// between its bounds at its own rates and is clamped on every update.
class SpeedModification {
  public:
    SpeedModification() = default;
    explicit SpeedModification(const Settings::SpeedModificationSettings& settings);

    // currentValue moves by acceleration (or deacceleration) × dt × factor, then is clamped.
    void UpdateValue(float dt, float factor);
    // With the frame's delta and factor 1.
    void UpdateValue();
    void SetValue(float value) { currentValue = value; }
    // Towards value by factor, clamped to [0, 1].
    void LerpValue(float value, float factor);
    void SetMaxValue() { currentValue = maxValue; }
    float GetValue() const { return currentValue; }
    void Reset();

    float defaultMaxValue = 0.f;
    float defaultMinValue = 0.f;
    float acceleration = 0.f;
    float deacceleration = 0.f;
    float maxValue = 0.f;
    float minValue = 0.f;
    bool isAccelerate = false;
    float currentValue = 0.f;
};

}  // namespace Tavrin::Application::Entities
