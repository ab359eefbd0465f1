#pragma once

namespace Tavrin::Application::Managers {

// Resets, won and lost levels since the process started; never stored.
class CounterManager {
  public:
    // Subscribes, once.
    static void EnsureInitialized();

    static int resets();
    static int levelSucceeds();
    static int levelFaileds();
};

}  // namespace Tavrin::Application::Managers
