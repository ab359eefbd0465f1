#pragma once

namespace Tavrin::Application {

// The interface's classes, templates and managers, after the racers'.
void RegisterUIStartup();

}  // namespace Tavrin::Application
