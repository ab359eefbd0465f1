/*
 * Loads the upgrade assets once and hands them out by their exact class. Start-up registers the
 * asset types, collects the loaded upgrades in a local map, reads their stored levels and only
 * then publishes the map to the shared state. GetUpgrade and Save start the manager first, then
 * work on that map.
 */
#include "game/progression/economy/upgrades_manager.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/data_asset.h"
#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "game/progression/economy/upgrades.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    // Shared ownership keeps the upgrades alive, so references from GetUpgrade hold as long as the
    // registry does.
    std::map<std::type_index, std::shared_ptr<BaseUpgrade>> upgrades;
};
using Manager = StaticManager<State>;

constexpr Manager::Definition kManager{.name = "Tavrin.Application.Managers.UpgradesManager"};

}  // namespace

void UpgradesManager::EnsureInitialized() {
    Manager::StartOnceLoaded(kManager, [](State& s) {
        // Registered here rather than at start-up, so anything that reads an upgrade can load them.
        DataAssets::Register<BoostUpgrade>(BoostUpgrade::kQualifiedName);
        DataAssets::Register<ScoreUpgrade>(ScoreUpgrade::kQualifiedName);
        DataAssets::Register<SpeedUpgrade>(SpeedUpgrade::kQualifiedName);
        // Filled aside, so a failed load leaves no half-built registry behind.
        std::map<std::type_index, std::shared_ptr<BaseUpgrade>> upgrades;
        for (const std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(pathToUpgrades)) {
            // The folder may hold other kinds of asset; the cast gives null for them and they are
            // skipped.
            auto upgrade = std::dynamic_pointer_cast<BaseUpgrade>(asset);
            if (!upgrade) continue;
            // typeid on a reference to the object gives its real class; on the pointer it would
            // give the shared_ptr type, the same for every upgrade.
            const BaseUpgrade& held = *upgrade;
            // emplace does not replace an existing entry, so on a duplicate the iterator points at
            // the first asset and the error can name both.
            const auto [it, added] = upgrades.emplace(std::type_index(typeid(held)), upgrade);
            if (!added)
                throw Exception("Upgrades \"" + it->second->path() + "\" and \"" + upgrade->path() +
                                "\" are both of type " + std::string(upgrade->qualifiedName()));
        }
        // Runs after the duplicate check has passed for the whole folder, so no stored level is
        // read for a set that is refused.
        for (const auto& [type, upgrade] : upgrades) upgrade->Load();
        s.upgrades = std::move(upgrades);
    });
}

BaseUpgrade& UpgradesManager::GetUpgrade(std::type_index type) {
    EnsureInitialized();
    // The lookup does not follow inheritance: asking for BaseUpgrade itself throws. The exact
    // match is also what makes the static_cast in the typed overload valid.
    return *Manager::state().upgrades.at(type);
}

void UpgradesManager::Save() {
    EnsureInitialized();
    for (const auto& [type, upgrade] : Manager::state().upgrades) upgrade->Save();
}

}  // namespace Tavrin::Application::Managers
