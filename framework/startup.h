#pragma once

namespace Tavrin {

// Adds the framework's load-phase hooks and start-up classes to the engine's and the director's
// registration tables. The app calls it once, before the game's own registration.
void RegisterFrameworkStartup();

}  // namespace Tavrin
