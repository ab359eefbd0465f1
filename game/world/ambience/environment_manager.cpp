/*
 * Pushes the current location's look into shared render state: a texture onto the loaded
 * materials, ambient and fog colours onto the global render settings. UpdateEnvironment does the
 * whole job after a reset or a settings change, while the narrower updates redo one part. A
 * texture or scheme that fails to load is logged and leaves the earlier look in place.
 * EnsureInitialized has to run first, since it fills the material list that UpdateTexture walks.
 */
#include "game/world/ambience/environment_manager.h"

#include <exception>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/assets/asset_store.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/scheme.h"

namespace Tavrin::Application::Managers {

namespace {

using engine::render::RenderSettings;

struct State {
    std::vector<std::shared_ptr<engine::render::Material>> materials;
};
using Manager = StaticManager<State>;

// The current location's scheme; null (logged) when the location names none that loads. Colours
// are looks, not rules: a bad scheme must not stop the reset.
std::shared_ptr<Settings::Scheme> CurrentScheme() {
    std::shared_ptr<Settings::LocationSettings> settings = LocationsManager::GetCurrentLocationSettings();
    try {
        return settings->scheme.Get();
    } catch (const std::exception& e) {
        // The log names the settings asset and the key, so the broken reference can be found in
        // the data. Callers treat the null as a cue to leave the present colours alone.
        spdlog::error("Location settings <b>{}</b>, key <b>scheme</b>: {}", settings->path(), e.what());
        return nullptr;
    }
}

void ApplyLightning(const Settings::Scheme& scheme) {
    RenderSettings::SetAmbientSkyColor(scheme.ambientSkyColor);
    RenderSettings::SetAmbientEquatorColor(scheme.ambientEquatorColor);
    RenderSettings::SetAmbientGroundColor(scheme.ambientGroundColor);
}

void OnApplicationFinished() {
    // A start-up that failed before the locations loaded has nothing to restore.
    if (LocationsManager::GetLocations().empty()) return;
    // The materials are shared assets: leave them as the first location dresses them.
    EnvironmentManager::UpdateTexture(LocationsManager::GetDefaultLocationSettings()->texture);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.EnvironmentManager",
        {Subscriptions::On(Tavrin::Events::PostReset, &EnvironmentManager::UpdateEnvironment),
         Subscriptions::On(Application::Events::SettingsChanged, &EnvironmentManager::UpdateEnvironment),
         Subscriptions::On(Tavrin::Events::ApplicationFinished, &OnApplicationFinished)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void EnvironmentManager::EnsureInitialized() {
    // Start reports false when the manager is already running, which keeps a repeated call from
    // loading the folder again.
    if (!Manager::Start(kManager)) return;
    Manager::state().materials =
        engine::assets::AssetStore::Main().LoadAll<engine::render::Material>(environmentMaterialsFolder);
}

void EnvironmentManager::UpdateEnvironment() {
    // The texture does not depend on the scheme, so a location with a bad scheme still gets its
    // own texture and only the colours stay as they were.
    UpdateTexture(LocationsManager::GetCurrentLocationSettings()->texture);
    // The scheme once, so a bad one is reported once.
    if (std::shared_ptr<Settings::Scheme> scheme = CurrentScheme()) {
        ApplyLightning(*scheme);
        RenderSettings::SetFogColor(scheme->fogColor);
    }
}

void EnvironmentManager::UpdateTexture(std::string_view path) {
    // White is meant for the empty path only. A failed load returns before the loop below, so this
    // initial value never reaches the materials in that case.
    std::shared_ptr<engine::render::Texture> texture = engine::render::Texture::White();
    if (!path.empty()) {
        try {
            texture = engine::assets::AssetStore::Main().Load<engine::render::Texture>(path);
        } catch (const std::exception& e) {
            spdlog::error("Environment texture <b>{}</b> could not be loaded: {}", path, e.what());
            return;
        }
    }
    for (const auto& material : Manager::state().materials)
        material->SetTexture(environmentTextureKey, texture);
}

// Looks the scheme up on its own, as UpdateFog does. Calling the two in a row would log a bad
// scheme twice, which is why UpdateEnvironment shares a single lookup.
void EnvironmentManager::UpdateLightning() {
    if (std::shared_ptr<Settings::Scheme> scheme = CurrentScheme()) ApplyLightning(*scheme);
}

void EnvironmentManager::UpdateFog() {
    if (std::shared_ptr<Settings::Scheme> scheme = CurrentScheme())
        RenderSettings::SetFogColor(scheme->fogColor);
}

const std::vector<std::shared_ptr<engine::render::Material>>& EnvironmentManager::materials() {
    return Manager::state().materials;
}

}  // namespace Tavrin::Application::Managers
