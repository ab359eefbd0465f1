#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/core/data_asset.h"
#include "framework/settings/settings.h"

namespace Tavrin::Managers {

// Every data asset under "Settings", by asset name and by exact class, and the framework record
// read from the YAML text "Settings/settings". Loaded once, at first use or in the load phase
// after the first scene; the records are shared for the life of the process.
class SettingsManager {
  public:
    static constexpr std::string_view configurationFilePath = "Settings/settings";
    static constexpr std::string_view settingsFolder = "Settings";
    // Loading also turns multi-touch off and asks the platform for this many frames a second.
    static constexpr int kTargetFrameRate = 60;

    // Loads everything on first call. Fails, and stays unloaded, on a missing or malformed file,
    // two assets of one name or two of one class.
    static void EnsureInitialized();
    // Runs the loading in the load phase after the first scene.
    static void RegisterLoadPhase();

    // The asset whose class is exactly T (a base class of the stored asset's class fails). Racers
    // ask for their records every step, so each class keeps what it found until the next load.
    template <class T>
    static T& GetSettings() {
        static_assert(std::is_base_of_v<DataAsset, T>, "settings assets are data assets");
        static T* found = nullptr;
        static std::uint64_t foundInLoad = 0;
        const std::uint64_t load = loadNumber();
        if (foundInLoad != load) {
            found = &static_cast<T&>(GetSettings(typeid(T)));
            foundInLoad = load;
        }
        return *found;
    }
    // Loads everything on first call, like any use; a new number for every load after a reset.
    static std::uint64_t loadNumber();
    static DataAsset& GetSettings(const std::type_info& exactClass);
    // The asset of that name ("settings.application"); fails when there is none.
    static DataAsset& GetSettings(std::string_view filename);
    // Entry `index` of services.leaderboards; fails outside the list.
    static const std::string& GetServicesLeaderboardID(int index);
    // The framework record.
    static const Settings::Settings& settings();

    // Forgets everything so the next use loads again. Registered with the ResetRegistry; a test
    // that reloads the settings alone calls it itself.
    static void Reset();
};

}  // namespace Tavrin::Managers
