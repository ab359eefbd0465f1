#pragma once

namespace Tavrin::Application {

// The game-phase machine's load phase and the phase facade's start-up entry.
void RegisterPhasesStartup();

}  // namespace Tavrin::Application
