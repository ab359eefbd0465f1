/*
 * Feeds two registries from one table of mission classes. The data-asset registry gets a loader
 * for those rows that carry one, while the initialization table gets every row, with its start-up
 * function or null. Both use the same qualified name, so a class goes by one string in both
 * places.
 */
#include "game/progression/missions/startup.h"

#include <string>
#include <string_view>

#include "framework/core/data_asset.h"
#include "framework/core/initialization_table.h"
#include "game/progression/missions/master_missions.h"
#include "game/progression/missions/mission_types.h"
#include "game/progression/missions/missions_config.h"
#include "game/progression/missions/missions_manager.h"

namespace Tavrin::Application::Progression {

namespace {

using namespace Managers;

template <class T>
void AssetClass(const std::string& qualifiedName) {
    DataAssets::Register<T>(qualifiedName);
}

// Every mission class the start-up walk visits; those asset files name register their loader
// too, under the name that also prefixes their missions' storage keys.
struct MissionClass {
    std::string_view name;
    // Null for a row that only takes part in the start-up walk, such as BaseMission.
    void (*registerAsset)(const std::string& qualifiedName) = nullptr;
    void (*initialize)() = nullptr;
};

// Walked top to bottom, so the row order is the order of registration. MissionsManager is the one
// row with a start-up function.
const MissionClass kMissionClasses[] = {
    {"BaseMission"},
    {"MissionState"},
    {"MissionWithCoinReward"},
    {"MissionWithReward"},
    {"MasterMission"},
    {"CoinsRewardMissionWithConstantValues"},
    {"MissionsManager", nullptr, &MissionsManager::EnsureInitialized},
    {"MissionsConfig", &AssetClass<MissionsConfig>},
    {"MissionsSequence", &AssetClass<MissionsSequence>},
    {"CompleteMissionsWithCoinReward", &AssetClass<CompleteMissionsWithCoinReward>},
    {"CompleteMissionsWithNewSkinReward", &AssetClass<CompleteMissionsWithNewSkinReward>},
    {"CollectCoins", &AssetClass<CollectCoins>},
    {"CompleteLocation", &AssetClass<CompleteLocation>},
    {"CompleteRaces", &AssetClass<CompleteRaces>},
    {"FinishRaces", &AssetClass<FinishRaces>},
    {"FlyDistance", &AssetClass<FlyDistance>},
    {"FlyDistanceOnJetpack", &AssetClass<FlyDistanceOnJetpack>},
    {"ExplodeBalloons", &AssetClass<ExplodeBalloons>},
    {"ExplodeBarrels", &AssetClass<ExplodeBarrels>},
    {"ExplodeMines", &AssetClass<ExplodeMines>},
    {"HitDrums", &AssetClass<HitDrums>},
    {"HitObjects", &AssetClass<HitObjects>},
    {"OpenWings", &AssetClass<OpenWings>},
    {"UseAirBoost", &AssetClass<UseAirBoost>},
    {"UseGroundBoost", &AssetClass<UseGroundBoost>},
    {"UseUpgrades", &AssetClass<UseUpgrades>},
    {"UnlockGlider", &AssetClass<UnlockGlider>},
    {"UnlockJetpack", &AssetClass<UnlockJetpack>},
};

// CollectCoins becomes Tavrin.Application.Managers.CollectCoins. The prefix is plain text, so
// moving the classes to another namespace does not change it.
std::string Qualified(std::string_view name) {
    return "Tavrin.Application.Managers." + std::string(name);
}

}  // namespace

void RegisterMissionAssets() {
    for (const MissionClass& c : kMissionClasses)
        if (c.registerAsset) c.registerAsset(Qualified(c.name));
}

void RegisterMissionsStartup() {
    // The loaders go in before the start-up entries, so a function run from the table later finds
    // its asset classes already registered.
    RegisterMissionAssets();
    for (const MissionClass& c : kMissionClasses)
        Directors::InitializationTable::Register({Qualified(c.name), c.initialize});
}

}  // namespace Tavrin::Application::Progression
