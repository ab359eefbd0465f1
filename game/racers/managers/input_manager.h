#pragma once

namespace Tavrin::Application::Managers {

// The race's input lives on the touch surface (Entities::Control); the manager only keeps its
// place in the start-up walk and its per-frame handler, which does nothing.
class InputManager {
  public:
    // Subscribes Update, once.
    static void EnsureInitialized();
};

}  // namespace Tavrin::Application::Managers
