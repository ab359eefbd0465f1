#pragma once

#include "framework/core/reset_registry.h"

namespace Tavrin::Entities {
class Camera;
}

namespace Tavrin::Managers {

// The main camera (the world) and the UI camera stacked over it; set once by the scenes manager.
class CameraManager {
  public:
    static void EnsureInitialized() {}

    // Null until the scenes manager has made them.
    static Entities::Camera* camera() { return camera_; }
    static Entities::Camera* ui() { return ui_; }
    static void SetCameras(Entities::Camera* camera, Entities::Camera* ui) {
        ResetRegistry::Register("Tavrin.Managers.CameraManager", &Reset);
        camera_ = camera;
        ui_ = ui;
    }

  private:
    // The cameras belong to their world; the manager only forgets them.
    static void Reset() { camera_ = ui_ = nullptr; }

    static inline Entities::Camera* camera_ = nullptr;
    static inline Entities::Camera* ui_ = nullptr;
};

}  // namespace Tavrin::Managers
