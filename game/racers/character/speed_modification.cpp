/*
 * Moves a multiplier up or down over time, with isAccelerate choosing the direction. Timed steps
 * end in a clamp to the bounds, while blending and reset write the value without one.
 */
#include "game/racers/character/speed_modification.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/time.h"

namespace Tavrin::Application::Entities {

SpeedModification::SpeedModification(const Settings::SpeedModificationSettings& settings)
    : defaultMaxValue(settings.defaultMaxValue),
      defaultMinValue(settings.defaultMinValue),
      acceleration(settings.acceleration),
      deacceleration(settings.deacceleration),
      maxValue(settings.defaultMaxValue),
      minValue(settings.defaultMinValue) {}

// From 1, an acceleration of 2 over dt 0.25 at factor 1 gives 1.5 before the clamp.
void SpeedModification::UpdateValue(float dt, float factor) {
    if (isAccelerate)
        currentValue += acceleration * dt * factor;
    else
        currentValue -= deacceleration * dt * factor;
    // Not std::clamp: a template with min above max must not be undefined behaviour; the maximum wins.
    currentValue = std::min(std::max(currentValue, minValue), maxValue);
}

void SpeedModification::UpdateValue() {
    UpdateValue(engine::Time::deltaTime(), 1.f);
}

void SpeedModification::LerpValue(float value, float factor) {
    currentValue = glm::mix(currentValue, value, std::clamp(factor, 0.f, 1.f));
}

// The bounds and rates stay, so a minValue above 0 takes effect again only at the next
// UpdateValue.
void SpeedModification::Reset() {
    isAccelerate = false;
    currentValue = 0.f;
}

}  // namespace Tavrin::Application::Entities
