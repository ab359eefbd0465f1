#pragma once

namespace Tavrin::Application::Settings {

// Lets data-asset files name every game settings and level-model record by its full class name.
void RegisterDataAssets();

}  // namespace Tavrin::Application::Settings
