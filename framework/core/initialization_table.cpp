#include "framework/core/initialization_table.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/assert.h"
#include "framework/core/reset_registry.h"

namespace Tavrin::Directors {
namespace {

std::vector<InitializationType>& Registered() {
    static std::vector<InitializationType> registered;
    return registered;
}

}  // namespace

std::string_view InitializationType::bareName() const {
    std::string_view name = qualifiedName;
    // "SkinUnlockManager<T>" keeps its own dots-free name; nested classes keep the last part.
    auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

const std::vector<std::string_view>& InitializationTable::DeclarationOrder() {
    static const std::vector<std::string_view> order = {
        "Tavrin.Ad",
        "Tavrin.Banner",
        "Tavrin.Incentivized",
        "Tavrin.Interstitial",
        "Tavrin.Promotion",
        "Tavrin.Square",
        "Tavrin.Alert",
        "Tavrin.Analytics",
        "Tavrin.Build",
        "Tavrin.Develop",
        "Tavrin.Gyroscope",
        "Tavrin.Music",
        "Tavrin.Notifications",
        "Tavrin.Purchases",
        "Tavrin.Services",
        "Tavrin.Share",
        "Tavrin.Sound",
        "Tavrin.Vibration",
        "Tavrin.Managers.AudioManager",
        "Tavrin.Managers.CameraManager",
        "Tavrin.Managers.CanvasManager",
        "Tavrin.Managers.DependenciesManager",
        "Tavrin.Managers.DependenciesManager.Dependency",
        "Tavrin.Managers.DependenciesManager.Dependency.Category",
        "Tavrin.Managers.MaterialsManager",
        "Tavrin.Managers.MeshesManager",
        "Tavrin.Managers.PoolsManager",
        "Tavrin.Managers.PrefabsManager",
        "Tavrin.Managers.PresentManager",
        "Tavrin.Managers.PresentManager.Value",
        "Tavrin.Managers.PresentManager.Data",
        "Tavrin.Managers.PresentManager.State",
        "Tavrin.Managers.RewardsManager",
        "Tavrin.Managers.RewardsManager.StepValue",
        "Tavrin.Managers.RewardsManager.RewardsData",
        "Tavrin.Managers.RewardsManager.RewardsDataContainer",
        "Tavrin.Managers.RewardsManager.State",
        "Tavrin.Managers.ScenesManager",
        "Tavrin.Managers.SettingsManager",
        "Tavrin.Managers.SpritesManager",
        "Tavrin.Managers.StorageManager",
        "Tavrin.Managers.TweensManager",
        "Tavrin.Managers.ComponentControllersManager",
        "Tavrin.Managers.ComponentControllersManager.ComponentsControllerGroup",
        "Tavrin.Managers.MaskedPoolsManager",
        "Tavrin.Application.Managers.ItemsManager",
        "Tavrin.Application.Managers.ItemsManager.Data",
        "Tavrin.Application.Managers.AdsManager",
        "Tavrin.Application.Managers.BotsManager",
        "Tavrin.Application.Managers.CameraSettingsManager",
        "Tavrin.Application.Managers.CharactersManager",
        "Tavrin.Application.Managers.ChestManager",
        "Tavrin.Application.Managers.ChestManager.ChestType",
        "Tavrin.Application.Managers.ChestManager.ChestInfo",
        "Tavrin.Application.Managers.ChestManager.ChestData",
        "Tavrin.Application.Managers.ChestManager.ChestDataContainer",
        "Tavrin.Application.Managers.CounterManager",
        "Tavrin.Application.Managers.CurrencyManager",
        "Tavrin.Application.Managers.CurvatureManager",
        "Tavrin.Application.Managers.DataManager",
        "Tavrin.Application.Managers.ElementsManager",
        "Tavrin.Application.Managers.EnvironmentManager",
        "Tavrin.Application.Managers.FogManager",
        "Tavrin.Application.Managers.GenerationManager",
        "Tavrin.Application.Managers.InputManager",
        "Tavrin.Application.Managers.KeysManager",
        "Tavrin.Application.Managers.LevelsManager",
        "Tavrin.Application.Managers.LocationsManager",
        "Tavrin.Application.Managers.MusicManager",
        "Tavrin.Application.Managers.RecordsManager",
        "Tavrin.Application.Managers.RendererManager",
        "Tavrin.Application.Managers.RendererManager.BaseRenderer",
        "Tavrin.Application.Managers.RendererManager.BaseRenderer.SettingsDelegate",
        "Tavrin.Application.Managers.RendererManager.RendererChest",
        "Tavrin.Application.Managers.RendererManager.RendererDriver",
        "Tavrin.Application.Managers.RendererManager.RendererGlider",
        "Tavrin.Application.Managers.RendererManager.RendererJetpack",
        "Tavrin.Application.Managers.RendererManager.RendererParachute",
        "Tavrin.Application.Managers.RendererManager.Renderer",
        "Tavrin.Application.Managers.SceneManager",
        "Tavrin.Application.Managers.SettingsManager",
        "Tavrin.Application.Managers.SkinUnlockManager",
        "Tavrin.Application.Managers.SkinUnlockManager<T>",
        "Tavrin.Application.Managers.SoundManager",
        "Tavrin.Application.Managers.StatesManager",
        "Tavrin.Application.Managers.TimeScaleManager",
        "Tavrin.Application.Managers.BaseMission",
        "Tavrin.Application.Managers.MissionState",
        "Tavrin.Application.Managers.MissionWithCoinReward",
        "Tavrin.Application.Managers.MissionWithReward",
        "Tavrin.Application.Managers.MissionsConfig",
        "Tavrin.Application.Managers.MissionsManager",
        "Tavrin.Application.Managers.CoinsRewardMissionWithConstantValues",
        "Tavrin.Application.Managers.CollectCoins",
        "Tavrin.Application.Managers.CompleteLocation",
        "Tavrin.Application.Managers.CompleteMissionsWithCoinReward",
        "Tavrin.Application.Managers.CompleteMissionsWithNewSkinReward",
        "Tavrin.Application.Managers.CompleteRaces",
        "Tavrin.Application.Managers.ExplodeBalloons",
        "Tavrin.Application.Managers.ExplodeBarrels",
        "Tavrin.Application.Managers.ExplodeMines",
        "Tavrin.Application.Managers.FinishRaces",
        "Tavrin.Application.Managers.FlyDistance",
        "Tavrin.Application.Managers.FlyDistanceOnJetpack",
        "Tavrin.Application.Managers.HitDrums",
        "Tavrin.Application.Managers.HitObjects",
        "Tavrin.Application.Managers.MasterMission",
        "Tavrin.Application.Managers.MissionsSequence",
        "Tavrin.Application.Managers.OpenWings",
        "Tavrin.Application.Managers.UnlockGlider",
        "Tavrin.Application.Managers.UnlockJetpack",
        "Tavrin.Application.Managers.UseAirBoost",
        "Tavrin.Application.Managers.UseGroundBoost",
        "Tavrin.Application.Managers.UseUpgrades",
        "Tavrin.Application.Managers.BaseUpgrade",
        "Tavrin.Application.Managers.BoostUpgrade",
        "Tavrin.Application.Managers.ScoreUpgrade",
        "Tavrin.Application.Managers.SpeedUpgrade",
        "Tavrin.Application.Managers.UpgradesManager",
        "Tavrin.Inspector.AudioEventAssetSubscriber",
        "Tavrin.Inspector.VibrationEventAssetSubscriber",
    };
    return order;
}

void InitializationTable::Register(InitializationType type) {
    const auto& order = DeclarationOrder();
    ENGINE_ASSERT(std::find(order.begin(), order.end(), type.qualifiedName) != order.end(),
                  "class is not in the start-up declaration order");
    auto& registered = Registered();
    ENGINE_ASSERT(
        std::none_of(registered.begin(), registered.end(),
                     [&](const InitializationType& t) { return t.qualifiedName == type.qualifiedName; }),
        "class registered twice for start-up");
    ResetRegistry::Register("Tavrin.Directors.InitializationTable", &InitializationTable::ClearForTests);
    registered.push_back(std::move(type));
}

std::vector<InitializationType> InitializationTable::Collect() {
    const auto& order = DeclarationOrder();
    std::unordered_map<std::string_view, std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i) rank.emplace(order[i], i);
    std::vector<InitializationType> result = Registered();
    std::stable_sort(result.begin(), result.end(),
                     [&](const InitializationType& a, const InitializationType& b) {
                         return rank.at(a.qualifiedName) < rank.at(b.qualifiedName);
                     });
    return result;
}

void InitializationTable::ClearForTests() {
    Registered().clear();
}

}  // namespace Tavrin::Directors
