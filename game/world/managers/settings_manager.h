#pragma once

#include <string_view>

#include "framework/core/data_asset.h"

namespace Tavrin::Application::Settings {
class Application;
class Camera;
class Music;
class Sound;
}  // namespace Tavrin::Application::Settings

namespace Tavrin::Application::Managers {

// The game's settings records, and every data asset under "CustomSettings" by name.
class SettingsManager {
  public:
    static constexpr std::string_view customSettingsPath = "CustomSettings";
    static constexpr std::string_view cameraSettingsNameTemplate = "settings.camera.{}";

    // Fills the custom-settings dictionary once; fails on two assets of one name.
    static void EnsureInitialized();

    // The records of "Settings", fetched by exact class on every call.
    static Settings::Application& settings();
    static Settings::Sound& sound();
    static Settings::Music& music();
    // "settings.camera.N" with N the camera number in use; null when that asset is not a camera
    // record. Fails when there is no asset of that name.
    static Settings::Camera* camera();
    // The custom settings asset of that name; fails when there is none.
    static DataAsset& GetCustomSettings(std::string_view name);
    // Whether a custom settings asset of that name was loaded.
    static bool HasCustomSettings(std::string_view name);
};

}  // namespace Tavrin::Application::Managers
