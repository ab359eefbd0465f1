#pragma once

namespace Tavrin::Application::Progression {

// The missions, their types and the mission cycle: data assets and start-up entries.
void RegisterMissionsStartup();
// The mission data-asset classes alone; registering them again changes nothing.
void RegisterMissionAssets();

}  // namespace Tavrin::Application::Progression
