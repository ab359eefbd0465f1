#pragma once

#include <optional>
#include <string_view>

namespace engine::tween {

// Easing curves by their standard names. Every curve maps 0 to 0 and 1 to 1; Back and Elastic
// overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = 22;

// Shape of the curves that take one. Defaults are the usual ones.
struct EaseParams {
    // Back: how far the curve goes past its ends. Default 1.70158 (about 10 % overshoot).
    float overshoot = 1.70158f;
    // Elastic: height of the swings; below 1 behaves as 1. Default 1.
    float amplitude = 1.f;
    // Elastic: length of one swing as a fraction of the duration; 0 picks the usual 0.3 (0.45 for InOut).
    float period = 0.f;

    static EaseParams Back(float overshoot) { return {overshoot, 1.f, 0.f}; }
    static EaseParams Elastic(float amplitude, float period) { return {1.70158f, amplitude, period}; }
};

// Eased progress of t, clamped to [0, 1] first.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

// The standard name ("OutBack"), and back; parsing ignores case. Unknown names give nothing.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine::tween
