#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/startup.h"

namespace bench {

// Plays `races` races headless on autoplay with seed 1, saving into a scratch folder of its own
// that is removed afterwards. Returns the game's exit code.
inline int RunHeadlessSession(const std::string& name, int races) {
    const auto data = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.races = races;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.logLevel = "warn";
    const int code = app::Run(options);
    std::filesystem::remove_all(data);
    return code;
}

}  // namespace bench
