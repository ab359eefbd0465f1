#pragma once

namespace Tavrin::Entities {
class Camera;
}

namespace Tavrin::Managers {

// The main camera (the world) and the UI camera stacked over it; set once by the scenes manager.
// Held by id, so a camera destroyed without a reset (a test's world ending) reads as none.
class CameraManager {
  public:
    static void EnsureInitialized() {}

    // Null until the scenes manager has made them, and once they are destroyed.
    static Entities::Camera* camera();
    static Entities::Camera* ui();
    // The cameras belong to their world; the manager's reset only forgets them.
    static void SetCameras(Entities::Camera* camera, Entities::Camera* ui);
};

}  // namespace Tavrin::Managers
