#include "game/ui/controllers/game_facts.h"

#include "framework/core/reset_registry.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/counter_manager.h"
#include "game/progression/items/skin_unlock_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Controllers {
namespace {

using namespace Managers;

GameFacts ManagersFacts() {
    return {
        .locationUnlocked = [] { return LocationsManager::IsLocationUnlocked(); },
        .locationNotificationEnabled =
            [] { return SettingsManager::settings().isLocationNotificationEnabled; },
        .missionsShowNeeded = [] { return MissionsManager::IsAutoShowNeeded(); },
        .rewardsShowNeeded = [] { return StatesManager::IsRewardsShowNeeded(); },
        .parachuteUnlockNeeded = [] { return SkinUnlockManager<>::IsUnlockParachuteNeeded(); },
        .levelSucceed = [] { return LevelsManager::IsCurrentLevelSucceed(); },
        .playerOnFoot =
            [] {
                const Entities::Player* player = CharactersManager::GetPlayer();
                return player == nullptr || player->vehicleType == Settings::CharacterVehicleType::None;
            },
        .anyMissionReady = [] { return MissionsManager::IsAnyMissionReady(); },
        .playerPosition = [] { return CharactersManager::GetPlayerPosition(); },
        .currencyMultiplier = [] { return CharactersManager::GetCurrentPlayerCurrencyMultiplier(); },
        .anyUnlockAvailable = [] { return SkinUnlockManager<>::IsAnyUnlockAvailable(); },
        .chestAvailable = [] { return ChestManager::IsAvailable(); },
        .levelSucceeds = [] { return CounterManager::levelSucceeds(); },
        .currencyButtonEvery = [] { return SettingsManager::settings().succeedFinishCurrencyButtonEvery; },
        .rewindUnlockProgress = [] { SkinUnlockManager<>::RewindProgress(); },
        .releaseFeaturesEnabled = [] { return SettingsManager::settings().isReleaseFeaturesEnabled; },
    };
}

GameFacts& Current() {
    static GameFacts facts = ManagersFacts();
    return facts;
}

}  // namespace

const GameFacts& Facts() {
    return Current();
}

GameFacts& EditFacts() {
    ResetRegistry::Register("Tavrin.Application.Controllers.GameFacts", &ResetFacts);
    return Current();
}

void ResetFacts() {
    Current() = ManagersFacts();
}

}  // namespace Tavrin::Application::Controllers
