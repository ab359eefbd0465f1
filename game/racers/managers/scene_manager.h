#pragma once

namespace Tavrin::Application::Managers {

// Lays the touch surface under the canvas once the application has started, and builds the
// current location's background at every reset.
class SceneManager {
  public:
    // Subscribes ApplicationStarted and PostReset, once.
    static void EnsureInitialized();
};

}  // namespace Tavrin::Application::Managers
