#pragma once

#include <algorithm>
#include <cmath>

namespace Tavrin::Application::Panels {

// Degrees either side of upright where the power bar's needle gives no power.
inline constexpr float kPowerRotationLimit = 40.f;

// A needle angle in degrees (0..360 as the engine reports it, or any turn) as (-180, 180].
inline float SignedNeedleAngle(float z) {
    float angle = std::fmod(z, 360.f);
    if (angle > 180.f) angle -= 360.f;
    if (angle <= -180.f) angle += 360.f;
    return angle;
}

// The power of a needle at z degrees about its foot (0..360 as the engine reports it, or signed):
// read as a signed angle, 1 upright, 0 at either limit, and never out of [0, 1] past them, so a
// needle a hair past a limit gives nothing rather than a negative power.
inline float PowerAtAngle(float z) {
    return std::clamp(1.f - std::abs(SignedNeedleAngle(z) / kPowerRotationLimit), 0.f, 1.f);
}

}  // namespace Tavrin::Application::Panels
