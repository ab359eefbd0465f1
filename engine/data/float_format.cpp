#include "engine/data/float_format.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine::data {

double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    double widened = 0.0;
    if (error != std::errc() || std::from_chars(text, end, widened).ec != std::errc() ||
        static_cast<float>(widened) != value) {
        return static_cast<double>(value);
    }
    return widened;
}

std::string FormatNumber(double value) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace engine::data
