#pragma once

namespace Tavrin::Application::Managers {

// Before every reset, returns every pooled world element to its pool and removes the non-pooled
// ones (the previous background), so the next race is built on an empty world.
class ElementsManager {
  public:
    // Subscribes PreReset, once.
    static void EnsureInitialized();
};

}  // namespace Tavrin::Application::Managers
