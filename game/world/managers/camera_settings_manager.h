#pragma once

namespace Tavrin::Application::Managers {

// Which camera settings asset is in use.
class CameraSettingsManager {
  public:
    static void EnsureInitialized() {}
    // The camera asset number N of "settings.camera.N" (the tuning record's cameraSettingsType).
    static int GetLevelPackIndex();
};

}  // namespace Tavrin::Application::Managers
