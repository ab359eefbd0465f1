/*
 * Converts between float, double and text so that numbers print short and still read back as the
 * same value.
 */
#include "engine/data/float_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::data {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    double widened = 0.0;
    // 0.1f prints as 0.1, which parses to the double 0.1 and narrows back to 0.1f, so that double
    // is returned.
    if (error != std::errc() || std::from_chars(text, end, widened).ec != std::errc() ||
        static_cast<float>(widened) != value) {
        return static_cast<double>(value);
    }
    return widened;
}

std::optional<float> NarrowToFloat(double value) {
    // Floats just below the largest one are 2^104 apart, so half a step above it is 2^103.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (!std::isfinite(value) || std::abs(value) <= kMax) return static_cast<float>(value);
    // Round to nearest: below half an ulp above the largest float still rounds down to it.
    if (std::abs(value) < kMax + std::ldexp(1.0, 103))
        return std::copysign(std::numeric_limits<float>::max(), static_cast<float>(value));
    return std::nullopt;
}

std::string FormatNumber(double value) {
    // The longest shortest-form double takes 24 characters, so 32 are enough.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace engine::data
