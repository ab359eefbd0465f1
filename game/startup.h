#pragma once

namespace Tavrin::Application {

// Adds the game's events, load-phase hooks and start-up classes to the registration tables.
void RegisterGameStartup();

}  // namespace Tavrin::Application
