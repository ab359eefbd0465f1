#pragma once

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace block_tool {

// A number for the tool's own JSON files: whole values without a decimal part, the way people
// write them, so the files stay short and diff cleanly.
inline nlohmann::ordered_json JsonNumber(double value) {
    if (value == std::floor(value) && std::abs(value) < 1e15) return static_cast<std::int64_t>(value);
    return value;
}

}  // namespace block_tool
