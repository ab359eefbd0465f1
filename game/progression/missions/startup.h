#pragma once

namespace Tavrin::Application::Progression {

// The missions, their types and the mission cycle: data assets and start-up entries.
void RegisterMissionsStartup();

}  // namespace Tavrin::Application::Progression
