#include "game/progression/economy/upgrades_manager.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/data_asset.h"
#include "framework/core/exception.h"
#include "framework/core/reset_registry.h"
#include "game/progression/economy/upgrades.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.UpgradesManager";

struct State {
    bool initialized = false;
    std::map<std::type_index, std::shared_ptr<BaseUpgrade>> upgrades;
};

State& Get() {
    static State state;
    return state;
}

void ResetManager() {
    Get() = State{};
}

}  // namespace

void UpgradesManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    ResetRegistry::Register(kName, &ResetManager);
    // Registered here rather than at start-up, so anything that reads an upgrade can load them.
    DataAssets::Register<BoostUpgrade>(BoostUpgrade::kQualifiedName);
    DataAssets::Register<ScoreUpgrade>(ScoreUpgrade::kQualifiedName);
    DataAssets::Register<SpeedUpgrade>(SpeedUpgrade::kQualifiedName);
    // Filled aside, so a failed load leaves no half-built registry behind.
    std::map<std::type_index, std::shared_ptr<BaseUpgrade>> upgrades;
    for (const std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(pathToUpgrades)) {
        auto upgrade = std::dynamic_pointer_cast<BaseUpgrade>(asset);
        if (!upgrade) continue;
        const BaseUpgrade& held = *upgrade;
        const auto [it, added] = upgrades.emplace(std::type_index(typeid(held)), upgrade);
        if (!added)
            throw Exception("Upgrades \"" + it->second->path() + "\" and \"" + upgrade->path() +
                            "\" are both of type " + std::string(upgrade->qualifiedName()));
    }
    for (const auto& [type, upgrade] : upgrades) upgrade->Load();
    s.upgrades = std::move(upgrades);
    s.initialized = true;
}

BaseUpgrade& UpgradesManager::GetUpgrade(std::type_index type) {
    EnsureInitialized();
    return *Get().upgrades.at(type);
}

void UpgradesManager::Save() {
    EnsureInitialized();
    for (const auto& [type, upgrade] : Get().upgrades) upgrade->Save();
}

}  // namespace Tavrin::Application::Managers
