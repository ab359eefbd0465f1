/*
 * Reads the camera settings number from the current settings on each call, keeping no copy.
 */
#include "game/world/managers/camera_settings_manager.h"

#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

int CameraSettingsManager::GetLevelPackIndex() {
    return SettingsManager::settings().cameraSettingsType;
}

}  // namespace Tavrin::Application::Managers
