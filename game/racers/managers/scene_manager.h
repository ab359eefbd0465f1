#pragma once

namespace Tavrin::Application::Managers {

// Builds the current location's background at every reset. (The touch surface is laid under the
// canvas once at start-up by the game's start-up.)
class SceneManager {
  public:
    // Subscribes PostReset, once.
    static void EnsureInitialized();
};

}  // namespace Tavrin::Application::Managers
