/*
 * Loads the settings assets and the framework record in one go and serves them by name, by class
 * or by index. Every getter goes through Get, which loads on demand, so callers need no set-up.
 * Load fills a local record that EnsureInitialized installs only when complete, so a failure
 * leaves nothing half loaded. Each successful load gets a new number, by which the templated
 * GetSettings notices that its kept pointer is out of date.
 */
#include "framework/managers/settings_manager.h"

#include <map>
#include <utility>

#include "engine/core/frame_pacer.h"
#include "engine/core/input.h"
#include "engine/core/load_phases.h"
#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/core/type_name.h"
#include "framework/core/yaml.h"
#include "framework/settings/application/application.h"
#include "framework/settings/application/music.h"
#include "framework/settings/application/sound.h"

namespace Tavrin::Managers {
namespace {

// Both maps share the same assets. The name map's std::less<> lets a string_view be looked up
// without building a string.
struct Loaded {
    std::uint64_t number = 0;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> settingsByFilename;
    std::map<std::type_index, std::shared_ptr<DataAsset>> settingsByType;
    Settings::Settings settings;
};

using Manager = StaticManager<Loaded>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.SettingsManager"};

// Counts every load since the process began, resets included.
std::uint64_t loads = 0;

Loaded& Get() {
    SettingsManager::EnsureInitialized();
    return Manager::state();
}

// The classes are registered by name before LoadAll reads the assets that use them.
Loaded Load() {
    DataAssets::Register<Settings::Application::Application>("Tavrin.Settings.Application.Application");
    DataAssets::Register<Settings::Application::Music>("Tavrin.Settings.Application.Music");
    DataAssets::Register<Settings::Application::Sound>("Tavrin.Settings.Application.Sound");

    Loaded loaded;
    for (const std::shared_ptr<DataAsset>& asset : DataAssets::LoadAll(SettingsManager::settingsFolder)) {
        // emplace keeps an existing entry and returns it, which lets the error name both files.
        const auto [byName, nameAdded] = loaded.settingsByFilename.emplace(asset->name(), asset);
        if (!nameAdded) {
            throw Exception("Two settings assets are named " + asset->name() + ": " + byName->second->path() +
                            " and " + asset->path());
        }
        // typeid on a reference to the base class gives the asset's actual class, the key that
        // GetSettings later looks up.
        const DataAsset& held = *asset;
        const auto [byType, typeAdded] = loaded.settingsByType.emplace(typeid(held), asset);
        if (!typeAdded) {
            throw Exception("Two settings assets are of class " + asset->typeName() + ": " +
                            byType->second->path() + " and " + asset->path());
        }
    }
    loaded.settings = Yaml::DeserializeFile<Settings::Settings>(SettingsManager::configurationFilePath);
    // Done only after everything has been read, so a failed load leaves input and frame rate
    // alone.
    engine::Input::SetMultiTouchEnabled(false);
    engine::FrameRate::SetTarget(SettingsManager::kTargetFrameRate);
    return loaded;
}

}  // namespace

void SettingsManager::EnsureInitialized() {
    if (Manager::started()) return;
    // Loaded before the reset registers, as a load that throws leaves nothing to reset and the
    // managers the load starts are reset before this one.
    Loaded loaded = Load();
    // Counted after Load has returned, so a failed load uses up no number. The first is 1, which
    // differs from the 0 that the templated GetSettings starts with and so forces its first
    // lookup.
    loaded.number = ++loads;
    Manager::Start(kManager, [&](Loaded& state) { state = std::move(loaded); });
}

void SettingsManager::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "Tavrin.Managers.SettingsManager",
                                 &SettingsManager::EnsureInitialized);
}

DataAsset& SettingsManager::GetSettings(const std::type_info& exactClass) {
    Loaded& loaded = Get();
    const auto found = loaded.settingsByType.find(exactClass);
    if (found == loaded.settingsByType.end())
        throw Exception("There is no settings asset of class " + TypeName(exactClass));
    return *found->second;
}

DataAsset& SettingsManager::GetSettings(std::string_view filename) {
    Loaded& loaded = Get();
    const auto found = loaded.settingsByFilename.find(filename);
    if (found == loaded.settingsByFilename.end())
        throw Exception("There is no settings asset named " + std::string(filename));
    return *found->second;
}

std::uint64_t SettingsManager::loadNumber() {
    return Get().number;
}

const std::string& SettingsManager::GetServicesLeaderboardID(int index) {
    const std::vector<std::string>& leaderboards = Get().settings.services.leaderboards;
    // With 3 entries, 0 to 2 are accepted. The sign is tested before the cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= leaderboards.size()) {
        throw Exception("Leaderboard index " + std::to_string(index) + " is outside services.leaderboards (" +
                        std::to_string(leaderboards.size()) + " entries)");
    }
    return leaderboards[static_cast<std::size_t>(index)];
}

const Settings::Settings& SettingsManager::settings() {
    return Get().settings;
}

// The load counter lies outside the state and keeps counting, so the next load can't repeat a
// number and pointers kept from before are looked up again.
void SettingsManager::Reset() {
    Manager::Reset();
}

}  // namespace Tavrin::Managers
