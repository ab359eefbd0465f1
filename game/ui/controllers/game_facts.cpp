/*
 * Answers the interface's questions about the game through a table of plain function pointers. The
 * default entries ask the managers anew at each call, so no answer is stored here and a caller
 * sees the state of that moment. The table lives in a StaticManager state: Facts hands it out for
 * reading and EditFacts for replacing entries. Only EditFacts registers the reset that brings the
 * defaults back.
 */
#include "game/ui/controllers/game_facts.h"

#include "framework/core/static_manager.h"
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

// The lambdas capture nothing, since only then do they convert to function pointers. The
// initialisers must follow the order of the fields in GameFacts, and a field left out would be a
// null pointer that callers invoke without a check.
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
                // The null test must come first. A missing player counts as on foot, so a lost
                // level without a player takes the same finish wait as one lost on foot.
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

// The facts start as the managers' answers, and the game's reset puts those back.
struct State {
    GameFacts facts = ManagersFacts();
};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Application.Controllers.GameFacts"};

}  // namespace

const GameFacts& Facts() {
    return Manager::state().facts;
}

GameFacts& EditFacts() {
    // Registered before the reference is handed out, so no entry can be changed without a reset in
    // place to undo it.
    Manager::RegisterReset(kManager);
    return Manager::state().facts;
}

}  // namespace Tavrin::Application::Controllers
