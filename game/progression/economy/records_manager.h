#pragma once

#include <string_view>

namespace Tavrin::Application::Managers {

// The best landing multiplier so far and whether the current run beat it.
class RecordsManager {
  public:
    static constexpr std::string_view bestDistanceStorageKey = "bestDistance";

    // Loads the best multiplier, then subscribes to Reset, once.
    static void EnsureInitialized();

    // A distance above the best becomes the best (saved and flushed) and sets the flag; any
    // other clears it. Returns the flag.
    static bool IsNewRecord(float distance);
    static bool IsBestDistanceReached();
    static float GetBestDistance();
    // Writes the best under "bestDistance" and flushes.
    static void Save();
};

}  // namespace Tavrin::Application::Managers
