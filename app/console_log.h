#pragma once

#include <spdlog/formatter.h>

#include <memory>
#include <string_view>

namespace app {

// Formats console log lines as "[level] message", with the rich-text tags the game writes for the
// UI (<b>, <i>, <color=...>, <size=...> and their ends) taken out of the message. Other angle
// brackets, such as "SkinUnlockManager<T>", stay. Sinks that keep the message itself see it whole.
std::unique_ptr<spdlog::formatter> MakeConsoleLogFormatter();

// Installs the console formatter on every logger and, unless level is empty, sets the level by its
// spdlog name ("trace" ... "off").
void SetUpConsoleLog(std::string_view level);

}  // namespace app
