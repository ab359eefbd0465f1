#pragma once

namespace Tavrin::Entities {
class Canvas;
}

namespace Tavrin::Managers {

// The interface canvas, set once by the scenes manager. When the director first starts, the canvas
// is drawn through the UI camera.
class CanvasManager {
  public:
    // Joins DirectorStarted; once.
    static void EnsureInitialized();

    // Null until set, and once the canvas is destroyed.
    static Entities::Canvas* canvas();
    // Stores the canvas (initializing the manager first).
    static void SetCanvas(Entities::Canvas* canvas);
    // Gives the canvas the UI camera's engine camera; nothing while either is missing.
    static void OnDirectorStarted();
};

}  // namespace Tavrin::Managers
