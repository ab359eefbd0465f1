#pragma once

#include <memory>
#include <string_view>
#include <typeindex>

#include "game/progression/economy/base_upgrade.h"

namespace Tavrin::Application::Managers {

// The one loaded upgrade of each kind, by its class.
class UpgradesManager {
  public:
    static constexpr std::string_view pathToUpgrades = "Upgrades";

    // Loads every upgrade asset under "Upgrades" and its stored level, once. Two assets of one
    // kind fail naming both files.
    static void EnsureInitialized();

    // The upgrade of exactly that class; std::out_of_range when none was loaded.
    static BaseUpgrade& GetUpgrade(std::type_index type);
    template <class T>
    static T& GetUpgrade() {
        return static_cast<T&>(GetUpgrade(typeid(T)));
    }
    // Save on every upgrade (no flush).
    static void Save();
};

}  // namespace Tavrin::Application::Managers
