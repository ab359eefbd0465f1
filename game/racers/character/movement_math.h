#pragma once

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

// Small angle and interpolation helpers of the racers' movement. Angles are degrees.
namespace Tavrin::Application::Entities::Movement {

// The smallest cosine a divisor may have: about 84°. Steeper than that a flight or a slope is
// treated as 84°, so a vertical velocity or a wall hit never divides by zero.
inline constexpr float kMinCosine = 0.1f;

inline float FloorCosine(float cosine) {
    return std::max(cosine, kMinCosine);
}

// -1 for negatives, +1 otherwise (zero included).
inline float Sign(float value) {
    return value < 0.f ? -1.f : 1.f;
}

// Unsigned angle between two vectors, 0..180; 0 when either has no length.
inline float Angle(const glm::vec3& a, const glm::vec3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0.f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denominator, -1.f, 1.f)));
}

// tan of the angle between a ground normal and the up axis: rise per unit of run.
inline float SlopeTangent(const glm::vec3& normal) {
    const float length = glm::length(normal);
    if (length <= 0.f) return 0.f;
    const glm::vec3 n = normal / length;
    return std::sqrt(n.x * n.x + n.z * n.z) / FloorCosine(n.y);
}

// a toward b by t, t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

// a toward b by t along the shorter way round, t clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) {
    float delta = std::fmod(b - a, 360.f);
    if (delta < 0.f) delta += 360.f;
    if (delta > 180.f) delta -= 360.f;
    return a + delta * std::clamp(t, 0.f, 1.f);
}

}  // namespace Tavrin::Application::Entities::Movement
