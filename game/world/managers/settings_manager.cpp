/*
 * Hands out the game's settings by two routes: application, sound and music come from the
 * framework's settings manager, while camera records come from a dictionary of assets by name,
 * kept in shared manager state. The dictionary is filled on first need, as both lookups call
 * EnsureInitialized before they read the state. The camera getter builds a name from the current
 * level pack index and then goes through the same lookup as other callers.
 */
#include "game/world/managers/settings_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/managers/settings_manager.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/camera.h"
#include "game/world/settings/music.h"
#include "game/world/settings/sound.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    // std::less<> lets a string_view be looked up without building a std::string for it.
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> customSettings;
};
using Manager = StaticManager<State>;

constexpr Manager::Definition kManager{.name = "Tavrin.Application.Managers.SettingsManager"};

}  // namespace

void SettingsManager::EnsureInitialized() {
    Manager::StartOnceLoaded(kManager, [](State& state) {
        // Collected aside, so a duplicate name throws before the shared dictionary is touched.
        std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> found;
        for (std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(customSettingsPath)) {
            // Copied before the asset is moved into the map, as the message below still needs it.
            const std::string name = asset->name();
            if (!found.emplace(name, std::move(asset)).second)
                throw Exception("Two custom settings assets are named " + name + ".");
        }
        state.customSettings = std::move(found);
    });
}

Settings::Application& SettingsManager::settings() {
    return Tavrin::Managers::SettingsManager::GetSettings<Settings::Application>();
}

Settings::Sound& SettingsManager::sound() {
    return Tavrin::Managers::SettingsManager::GetSettings<Settings::Sound>();
}

Settings::Music& SettingsManager::music() {
    return Tavrin::Managers::SettingsManager::GetSettings<Settings::Music>();
}

Settings::Camera* SettingsManager::camera() {
    // Formatted in place: the race camera asks at every change of its state.
    char buffer[64];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, cameraSettingsNameTemplate,
                                          CameraSettingsManager::GetLevelPackIndex());
    // written.size is the full length even when the text was cut, so it is capped to the buffer.
    // Index 3 gives settings.camera.3, 17 characters.
    const std::string_view name(buffer, std::min(written.size, sizeof buffer));
    return dynamic_cast<Settings::Camera*>(&GetCustomSettings(name));
}

bool SettingsManager::HasCustomSettings(std::string_view name) {
    EnsureInitialized();
    return Manager::state().customSettings.contains(name);
}

DataAsset& SettingsManager::GetCustomSettings(std::string_view name) {
    EnsureInitialized();
    const State& state = Manager::state();
    const auto found = state.customSettings.find(name);
    if (found == state.customSettings.end())
        throw Exception("There is no custom settings asset " + std::string(name) + ".");
    return *found->second;
}

}  // namespace Tavrin::Application::Managers
