#include "game/racers/managers/scene_manager.h"

#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "framework/core/events.h"
#include "framework/managers/prefabs_manager.h"
#include "game/world/ambience/background.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/settings/location_settings.h"

namespace Tavrin::Application::Managers {

namespace {

bool initialized = false;

void OnPostReset() {
    auto settings = LocationsManager::GetCurrentLocationSettings();
    if (!settings || settings->background.empty()) return;
    std::string_view path = settings->background;
    constexpr std::string_view prefix = "Prefabs/";
    if (path.starts_with(prefix)) path.remove_prefix(prefix.size());
    // The backdrop is scenery: a race without it is still a race, so a missing one is reported
    // and the reset goes on.
    try {
        Tavrin::Managers::PrefabsManager::Instantiate<Entities::Background>(path).Create(true);
    } catch (const std::exception& e) {
        spdlog::error("Background <b>{}</b> could not be built: {}", settings->background, e.what());
    }
}

}  // namespace

void SceneManager::EnsureInitialized() {
    if (initialized) return;
    initialized = true;
    Tavrin::Events::PostReset += &OnPostReset;
}

void SceneManager::ResetForTests() {
    if (initialized) Tavrin::Events::PostReset -= &OnPostReset;
    initialized = false;
}

}  // namespace Tavrin::Application::Managers
