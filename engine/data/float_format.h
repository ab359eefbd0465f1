#pragma once

#include <optional>
#include <string>

namespace engine::data {

// The shortest decimal that reads back as exactly this float, widened to a double, so writers print
// 0.1f as 0.1 rather than 0.10000000149011612. Falls back to the exact widening when the shortest
// text would not come back through a double.
double ShortestDouble(float value);

// The float a parsed double stands for: values within rounding of the float range narrow (so
// "3.4028235e+38", the shortest text of the largest float, reads back as that float), infinities and
// NaN pass through, anything else finite but too large for a float is nullopt.
std::optional<float> NarrowToFloat(double value);

// Shortest text that reads back as exactly this double ("0.1", "3", "1e+30").
std::string FormatNumber(double value);

}  // namespace engine::data
