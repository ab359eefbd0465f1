#pragma once

#include <string_view>

namespace Tavrin::Application {

// The interface's classes, templates and managers, after the racers'.
void RegisterUIStartup();

// One step of the start-up walk, for the loading screen's bar (nothing before it exists).
void ReportStartupStep(float progress, std::string_view name);

}  // namespace Tavrin::Application
