#include "game/racers/managers/scene_manager.h"

#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/canvas.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "game/racers/control.h"
#include "game/world/ambience/background.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/settings/location_settings.h"

namespace Tavrin::Application::Managers {

namespace {

// The touch surface, once: under the canvas, behind everything.
void OnApplicationStarted() {
    if (Tavrin::Entities::Canvas* canvas = Tavrin::Managers::CanvasManager::canvas())
        Entities::Control::Instantiate(*canvas);
}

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

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.SceneManager",
        {Subscriptions::On(Tavrin::Events::ApplicationStarted, &OnApplicationStarted),
         Subscriptions::On(Tavrin::Events::PostReset, &OnPostReset)});
    return handlers;
}

// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void SceneManager::EnsureInitialized() {
    Manager::Start(kManager);
}

}  // namespace Tavrin::Application::Managers
