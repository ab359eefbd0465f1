#pragma once

#include <string_view>

namespace Tavrin::Application::Managers {

// Which level's key was collected last: one level key per level.
class KeysManager {
  public:
    static constexpr std::string_view keyLevelStorageKey = "keys-level";

    // Loads the level of the last key, then subscribes to KeyCollected, once.
    static void EnsureInitialized();

    // The key of the level being played was collected already; the race world offers it only
    // while this is false.
    static bool IsCurrentLevelKeyCollected();
    static int latestKeyCollectedLevel();
    // Writes the level being played under "keys-level" and flushes.
    static void Save();
};

}  // namespace Tavrin::Application::Managers
