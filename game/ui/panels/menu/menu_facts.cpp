/*
 * Hands the menu panels a table of plain functions for reading keys, levels and locations, instead
 * of having them call the managers directly. A panel takes the table through the const getter and
 * calls an entry when it needs a value, so the answer is worked out at that moment and not cached
 * here. Code that wants other answers takes the same table through the editing getter, which
 * arranges the reset first. Both getters reach one shared state object.
 */
#include "game/ui/panels/menu/menu_facts.h"

#include <algorithm>

#include "framework/core/static_manager.h"
#include "framework/directors/director.h"
#include "game/progression/economy/chest_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/scheme.h"

namespace Tavrin::Application::Panels {
namespace {

using namespace Managers;

// The ground's colour, brightened so its strongest channel is full: dark grounds still read as
// their hue on the strip's dark frame.
LocationLook LookOf(const std::shared_ptr<Settings::LocationSettings>& settings) {
    // Without settings the look keeps its defaults: an empty icon name and white.
    LocationLook look;
    if (!settings) return look;
    look.icon = settings->icon;
    if (std::shared_ptr<Settings::Scheme> scheme = settings->scheme.Get()) {
        glm::vec4 c = scheme->ambientGroundColor;
        // A ground of (0.2, 0.4, 0.1) has top 0.4 and becomes (0.5, 1, 0.25) with alpha 1. Pure
        // black has top 0 and stays white, which also avoids dividing by zero.
        const float top = std::max({c.r, c.g, c.b});
        if (top > 0.f) look.colour = glm::vec4(glm::vec3(c) / top, 1.f);
    }
    return look;
}

MenuFacts ManagersFacts() {
    // The lambdas must capture nothing, or they would not convert to the function pointers
    // MenuFacts holds.
    return {
        .keysCount = [] { return ChestManager::GetCurrentKeysCount(); },
        .levelIndex = [] { return LevelsManager::currentLevelIndex(); },
        .levelSucceed = [] { return LevelsManager::IsCurrentLevelSucceed(); },
        .locationFirstLevel = [] { return LocationsManager::GetCurrentLocationLevelIndex(); },
        .locationLevelsCount =
            [] {
                // The levels from the location's first on that still play in it.
                const auto& location = LocationsManager::GetCurrentLocation();
                if (!location) return 0;
                const int first = LocationsManager::GetCurrentLocationLevelIndex();
                const int total = LocationsManager::GetLevelsCount();
                int count = 0;
                // If levels 4, 5 and 6 play here and 7 elsewhere, first is 4 and the count stops
                // at 3. The total bounds the loop when the lookup keeps returning the same
                // location.
                while (count < total &&
                       LocationsManager::GetLocationWithLevelIndex(first + count) == location)
                    ++count;
                return count;
            },
        .notificationType =
            [](int level) { return LocationsManager::GetLevelWithIndex(level)->locationsNotificationType; },
        .levelCompletePresented = [] { return LocationsManager::IsLevelCompletePresented(); },
        .presentLevelComplete = [] { LocationsManager::PresentLevelComplete(); },
        .currentLocation = [] { return LookOf(LocationsManager::GetCurrentLocationSettings()); },
        .nextLocation = [] { return LookOf(LocationsManager::GetNextLocationSettings()); },
        .ready = [] { return Directors::Director::IsApplicationStarted(); },
    };
}

// The facts start as the managers' answers, and the game's reset puts those back.
struct State {
    MenuFacts facts = ManagersFacts();
};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Application.Panels.MenuFacts"};

}  // namespace

const MenuFacts& GetMenuFacts() {
    return Manager::state().facts;
}

MenuFacts& EditMenuFacts() {
    // Registered before the reference is handed out, so the reset is in place before the caller
    // changes a fact. Reading through GetMenuFacts registers nothing.
    Manager::RegisterReset(kManager);
    return Manager::state().facts;
}

}  // namespace Tavrin::Application::Panels
