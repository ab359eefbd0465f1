#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace engine::native {

// One argument or result of a static call, as the Java side sees it: nothing, boolean, int, long
// or string.
using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string>;

// For logs and test messages: "true", "7", "7L", "\"text\"", "void".
std::string Describe(const Value& value);

}  // namespace engine::native
