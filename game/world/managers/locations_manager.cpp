/*
 * Turns the current level number into a location and a level of the loaded pack. LoadPack flattens
 * the levels of the pack's locations into one list, and ChooseLocationAndLevel looks the number up
 * in it at start-up and on each PreReset, handing the level to LevelsManager. A pack change asked
 * for by remote parameters is loaded at once but waits in the pending slot until the next reset,
 * so the pack does not change in the middle of a level. LevelsManager has to be initialized first,
 * because the choice reads its current number.
 */
#include "game/world/managers/locations_manager.h"

#include <spdlog/spdlog.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "framework/core/data_asset.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"
#include "game/world/managers/data_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/locations_pack.h"

namespace Tavrin::Application::Managers {

namespace {

using LevelPtr = LocationsManager::LevelPtr;
using LocationPtr = LocationsManager::LocationPtr;

// The levels stand in location order: if the first location holds 3 levels, the second one's first
// level is at index 3 and is played as number 4. The tutorial is kept beside the list and may be
// null.
struct Pack {
    int number = 0;
    std::vector<LocationPtr> locations;
    std::vector<LevelPtr> levels;
    LevelPtr tutorial;
};

struct State {
    Pack pack;
    std::optional<Pack> pending;  // a remote pack change, applied at the next reset
    LocationPtr currentLocation;
    bool isLevelCompletePresented = false;
};
using Manager = StaticManager<State>;

// Packs are numbered in the order of their asset names.
std::vector<std::shared_ptr<Settings::LocationsPack>> AllPacks() {
    std::vector<std::shared_ptr<Settings::LocationsPack>> packs;
    for (const std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(LocationsManager::locationsPath)) {
        // Assets of another type in the folder are skipped and take no pack number.
        if (auto pack = std::dynamic_pointer_cast<Settings::LocationsPack>(asset))
            packs.push_back(std::move(pack));
    }
    // The numbers come from this sort and not from the load order, so adding or renaming a pack
    // can shift the numbers of the packs sorted after it.
    std::sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
    return packs;
}

// Builds the pack in a local and returns it only when complete, so a failure leaves the caller's
// pack as it was. Whatever goes wrong is rethrown with the pack number in front of the cause.
Pack LoadPack(int number) {
    try {
        const std::vector<std::shared_ptr<Settings::LocationsPack>> packs = AllPacks();
        // The test for numbers below 1 comes first, so a negative number never reaches the
        // unsigned cast, where it would become huge. Number 1 is the first pack.
        if (number < 1 || static_cast<std::size_t>(number) > packs.size())
            throw Exception("there are " + std::to_string(packs.size()) + " level packs");
        const Settings::LocationsPack& record = *packs[static_cast<std::size_t>(number - 1)];
        Pack pack;
        pack.number = number;
        for (const auto& location : record.locations) pack.locations.push_back(location.Get());
        for (const LocationPtr& location : pack.locations) {
            for (LevelPtr& level : location->GetLevels()) pack.levels.push_back(std::move(level));
        }
        // An empty pack is refused here because the level lookup, and the division by the level
        // count in GetLocationLevelIndex, rely on at least one level.
        if (pack.levels.empty()) throw Exception("the pack holds no level");
        pack.tutorial = record.GetTutorialLevel();
        return pack;
    } catch (const std::exception& error) {
        throw Exception(
            fmt::format("Levels with level pack {:03} can not be loaded. ({})", number, error.what()));
    }
}

void ChooseLocationAndLevel() {
    State& s = Manager::state();
    // The waiting pack must be taken over before any lookup, so that location and level both come
    // from the new pack.
    if (s.pending) {
        s.pack = std::move(*s.pending);
        s.pending.reset();
    }
    s.isLevelCompletePresented = false;
    const int index = LevelsManager::currentLevelIndex();
    LocationPtr previous = s.currentLocation;
    s.currentLocation = LocationsManager::GetLocationWithLevelIndex(index);
    // There is no previous location on the first choice, so start-up raises no change. The event
    // goes out before SetCurrentLevel below, so its handlers see the new location but still the
    // old level.
    if (previous && previous != s.currentLocation) Events::LocationChanged.Call();
    // The tutorial replaces only the level: the location chosen above is still that of the pack's
    // level 1. A pack without a tutorial plays its ordinary first level.
    LevelsManager::SetCurrentLevel(LevelsManager::IsTutorialLevel() && s.pack.tutorial
                                       ? s.pack.tutorial
                                       : LocationsManager::GetLevelWithIndex(index));
}

// The tuning record has already taken the remote values; a pack change is checked now and kept
// for the next reset, and a pack that cannot be loaded is refused so the game stays playable.
void OnRemoteParametersReceived(std::string /*parameters*/) {
    State& s = Manager::state();
    Settings::Application& settings = SettingsManager::settings();
    const int requested = settings.levelPackIndex;
    // A waiting pack counts as the one in use. With pack 2 loaded and 3 waiting, asking for 3
    // again does nothing, while asking for 2 loads it anew and replaces the waiting pack.
    const int inUse = s.pending ? s.pending->number : s.pack.number;
    if (requested == inUse) return;
    try {
        // Assigned only once LoadPack has returned, so a failed load leaves an earlier waiting
        // pack in place.
        s.pending = LoadPack(requested);
    } catch (const std::exception& error) {
        spdlog::error("Remote parameters asked for level pack {}, kept pack {}: {}", requested, inUse,
                      error.what());
        // Puts the number back, so that the settings keep naming the pack that is really loaded or
        // waiting.
        settings.levelPackIndex = inUse;
    }
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.LocationsManager",
        {Subscriptions::On(Events::PreReset, &ChooseLocationAndLevel),
         Subscriptions::On(Events::RemoteParametersReceived, &OnRemoteParametersReceived)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void LocationsManager::EnsureInitialized() {
    if (Manager::started()) return;
    LevelsManager::EnsureInitialized();
    // Registered before loading, so a load that fails half-way is wiped too.
    Manager::StartOnceLoaded(kManager, [](State& s) {
        // The pack has to be in the state before the choice, which looks its level up there.
        s.pack = LoadPack(GetLevelPackIndex());
        ChooseLocationAndLevel();
    });
}

int LocationsManager::Wrap(int a, int m) {
    if (m <= 0) return 0;
    // Rounding down, unlike the % operator, keeps negative input in range: for a = -1 and m = 5
    // the floor is -1 and the result 4, where % would give -1. For a = 7 it gives 2.
    return static_cast<int>(a - std::floor(static_cast<double>(a) / m) * m);
}

int LocationsManager::GetLevelPackIndex() {
    return SettingsManager::settings().levelPackIndex;
}
int LocationsManager::GetLevelsCount() {
    return static_cast<int>(Manager::state().pack.levels.size());
}
int LocationsManager::GetLocationsCount() {
    return static_cast<int>(Manager::state().pack.locations.size());
}
const std::vector<LevelPtr>& LocationsManager::GetLevels() {
    return Manager::state().pack.levels;
}
const std::vector<LocationPtr>& LocationsManager::GetLocations() {
    return Manager::state().pack.locations;
}
const LevelPtr& LocationsManager::GetTutorialLevel() {
    return Manager::state().pack.tutorial;
}
const LocationPtr& LocationsManager::GetCurrentLocation() {
    return Manager::state().currentLocation;
}

std::shared_ptr<Settings::LocationSettings> LocationsManager::GetCurrentLocationSettings() {
    // Needs a chosen location, so EnsureInitialized must have run before.
    return Manager::state().currentLocation->settings.Get();
}

void LocationsManager::InitializeAndCheckContent() {
    EnsureInitialized();
    for (const LocationPtr& location : Manager::state().pack.locations) {
        std::string folder(DataManager::finishBlocksDataPath);
        // A location without settings is checked against the base folder alone.
        if (const auto settings = location->settings.Get()) folder += settings->jetpackBlocksFolder;
        std::vector<std::string> blocks;
        for (const LevelPtr& level : location->GetLevels())
            blocks.insert(blocks.end(), level->GetBlocksData().begin(), level->GetBlocksData().end());
        try {
            DataManager::CheckBlocks(blocks, folder);
        } catch (const std::exception& error) {
            // Adds the location's path, as the inner error speaks only of the block or folder.
            throw Exception("Location " + location->path() + " cannot be laid: " + error.what());
        }
    }
}

const LocationPtr& LocationsManager::GetDefaultLocation() {
    const std::vector<LocationPtr>& locations = Manager::state().pack.locations;
    if (locations.empty()) throw Exception("The level pack has no locations.");
    return locations.front();
}

std::shared_ptr<Settings::LocationSettings> LocationsManager::GetDefaultLocationSettings() {
    return GetDefaultLocation()->settings.Get();
}

const LevelPtr& LocationsManager::GetLevelWithIndex(int n) {
    const std::vector<LevelPtr>& levels = Manager::state().pack.levels;
    if (levels.empty()) throw Exception("The level pack in use holds no level.");
    // With 30 levels, number 31 plays index 0 again and number 0 would give index 29.
    return levels[static_cast<std::size_t>(Wrap(n - 1, static_cast<int>(levels.size())))];
}

LocationPtr LocationsManager::GetLocationWithLevelIndex(int n) {
    return GetLevelWithIndex(n)->GetLocation();
}

std::shared_ptr<Settings::LocationSettings> LocationsManager::GetLocationSettingsWithLevelIndex(int n) {
    return GetLocationWithLevelIndex(n)->settings.Get();
}

const LocationPtr& LocationsManager::GetPreviousLocation() {
    const std::vector<LocationPtr>& locations = Manager::state().pack.locations;
    // From the first location the index becomes -1 and wraps to the last one; a pack with a single
    // location yields that location itself.
    const int at = Wrap(Manager::state().currentLocation->GetIndex() - 1, static_cast<int>(locations.size()));
    // Wrap returns 0 for an empty list, and at() then throws instead of reading past the end.
    return locations.at(static_cast<std::size_t>(at));
}

const LocationPtr& LocationsManager::GetNextLocation() {
    const std::vector<LocationPtr>& locations = Manager::state().pack.locations;
    const int at = Wrap(Manager::state().currentLocation->GetIndex() + 1, static_cast<int>(locations.size()));
    return locations.at(static_cast<std::size_t>(at));
}

std::shared_ptr<Settings::LocationSettings> LocationsManager::GetNextLocationSettings() {
    return GetNextLocation()->settings.Get();
}

int LocationsManager::GetLocationLevelIndex(const Settings::Location& location) {
    const std::vector<LevelPtr> levels = location.GetLevels();
    if (levels.empty()) throw Exception("Location " + location.path() + " holds no level.");
    const int count = GetLevelsCount();
    // Counts the full passes already made through the pack. With 10 levels and number 23, 22 / 10
    // rounds down to 2, so a location whose first level has index 4 gives 4 + 20 = 24.
    const int pass =
        static_cast<int>(std::floor(static_cast<double>(LevelsManager::currentLevelIndex() - 1) / count));
    return levels.front()->GetIndex() + pass * count;
}

int LocationsManager::GetCurrentLocationLevelIndex() {
    return GetLocationLevelIndex(*Manager::state().currentLocation);
}

bool LocationsManager::IsLocationUnlocked() {
    const State& s = Manager::state();
    // Number 1 has no level before it, so its location does not count as newly reached.
    if (LevelsManager::currentLevelIndex() == 1 || !s.currentLocation) return false;
    const std::vector<LevelPtr> levels = s.currentLocation->GetLevels();
    // Compares the pointers, so only the very level object that opens the location matches, and a
    // replay after a failure is ruled out by the success flag.
    return !levels.empty() && levels.front() == LevelsManager::currentLevel() &&
           LevelsManager::IsPreviousLevelSucceed();
}

void LocationsManager::PresentLevelComplete() {
    // Stays set until the next PreReset, where ChooseLocationAndLevel clears it.
    Manager::state().isLevelCompletePresented = true;
}
bool LocationsManager::IsLevelCompletePresented() {
    return Manager::state().isLevelCompletePresented;
}

}  // namespace Tavrin::Application::Managers
