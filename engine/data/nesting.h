#pragma once

#include <string_view>

namespace engine::data {

// Deepest nesting of lists and objects a data file may use. Readers walk documents recursively, so
// a file nested thousands deep would overflow the stack; no file of ours comes near this.
inline constexpr int kMaxNestingDepth = 200;

// Whether JSON text opens more than limit brackets ('[' '{') at once, outside of strings. A cheap
// scan run before a parser builds anything. (The YAML parser has a depth guard of its own.)
bool NestedDeeperThan(std::string_view text, int limit);

}  // namespace engine::data
