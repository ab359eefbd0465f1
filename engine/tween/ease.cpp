/*
 * Turns a tween's linear progress into eased progress, and converts curves to and from their
 * names. Evaluate settles the ends first, then applies one formula per curve; elastic and bounce
 * curves go through helpers that take progress within one half or the whole. EaseName and
 * ParseEase share one table indexed by the enum's value.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Order must match the Ease enum. A new curve needs its name here and a higher kEaseCount; a name
// left out at the end would become an empty string.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",   "OutSine",   "InOutSine",   "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic",  "OutCubic",  "InOutCubic",  "InCirc",    "OutCirc",
    "InOutCirc",    "InBack",   "OutBack",   "InOutBack",   "InElastic", "OutElastic",
    "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};

// Four parabolas of equal steepness that meet at height 1, with low points at 0, 0.75, 0.9375 and
// 0.984375. Since n is d squared, the first reaches 1 exactly at t = 1/d. For t = 0.5, the second
// applies: 0.5 - 1.5/2.75 is about -0.04545, and 7.5625 times its square plus 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic swing: amplitude a, period p, phase s chosen so the curve still meets its ends.
struct Swing {
    float a;
    float p;
    float s;
};
Swing ElasticSwing(const EaseParams& params, float defaultPeriod) {
    const float p = params.period > 0.f ? params.period : defaultPeriod;
    const float a = params.amplitude < 1.f ? 1.f : params.amplitude;
    // Solves a × sin(2π × s / p) = 1, which makes OutElastic start at 0 and InElastic end at 1. An
    // amplitude below 1 would put asin out of its domain, hence the clamp above. With a = 1, s is
    // a quarter period: 0.075 for p = 0.3.
    return {a, p, p / (2.f * kPi) * std::asin(1.f / a)};
}

// The swing grows with 2^(10(t - 1)), which is still about 0.001 at t = 0, so the exact 0 there
// comes from Evaluate's own end test.
float InElastic(float t, const Swing& w) {
    t -= 1.f;
    return -(w.a * std::exp2(10.f * t) * std::sin((t - w.s) * 2.f * kPi / w.p));
}

float OutElastic(float t, const Swing& w) {
    return w.a * std::exp2(-10.f * t) * std::sin((t - w.s) * 2.f * kPi / w.p) + 1.f;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

// NaN gives 0, because the first test is negated and NaN > 0 is false. Past both tests t lies
// strictly between 0 and 1, which keeps the square roots below real.
float Evaluate(Ease ease, float t, const EaseParams& params) {
    // Exact ends for every curve, so a finished tween lands on its end value.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            // The second half is the first one turned about the centre: t = 0.75 gives 1 - 0.5 ×
            // 0.5 / 2 = 0.875, and t = 0.25 gives 0.125.
            return t < 0.5f ? 2.f * t * t : 1.f - (2.f - 2.f * t) * (2.f - 2.f * t) / 2.f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 2.f - 2.f * t;
            return 1.f - u * u * u / 2.f;
        }
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) / 2.f;
        case Ease::InBack: {
            const float s = params.overshoot;
            // Negative while t < s / (s + 1), about 0.63 with the default overshoot; that is the
            // dip below the start.
            return t * t * ((s + 1.f) * t - s);
        }
        case Ease::OutBack: {
            const float s = params.overshoot;
            const float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by one half, which would shrink the dip too; the larger s brings
            // it back to about 0.1 for the default overshoot.
            const float s = params.overshoot * 1.525f;
            const float u = 2.f * t;
            if (u < 1.f) return u * u * ((s + 1.f) * u - s) / 2.f;
            const float v = u - 2.f;
            return (v * v * ((s + 1.f) * v + s) + 2.f) / 2.f;
        }
        case Ease::InElastic:
            return InElastic(t, ElasticSwing(params, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, ElasticSwing(params, 0.3f));
        case Ease::InOutElastic: {
            const Swing w = ElasticSwing(params, 0.45f);
            return t < 0.5f ? InElastic(2.f * t, w) / 2.f : OutElastic(2.f * t - 1.f, w) / 2.f + 0.5f;
        }
        case Ease::InBounce:
            // Runs OutBounce backwards and upside down, so the small bounces come first.
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this is (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    // Reached by a value outside the enum, which then acts as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // A negative enum value becomes a huge index in the cast, so this one test covers both
    // directions.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoringCase(name, kNames[i])) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine::tween
