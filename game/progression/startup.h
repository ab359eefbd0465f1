#pragma once

namespace Tavrin::Application {

// The progression's data assets and managers, after the world's and before the racers'.
void RegisterProgressionStartup();

}  // namespace Tavrin::Application
