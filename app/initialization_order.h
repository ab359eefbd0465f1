#pragma once

#include <span>
#include <string_view>

namespace app {

// Every class the director's start-up walk can visit, in walk order. The app hands it to the
// framework before the layers register their classes.
std::span<const std::string_view> InitializationOrder();

}  // namespace app
