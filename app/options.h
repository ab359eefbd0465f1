#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::int64_t frames = 0;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string screenshot;
    // Content folder; empty: the "assets" folder beside the executable.
    std::string assetDir;
};

}  // namespace app
