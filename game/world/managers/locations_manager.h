#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace Tavrin::Application::Settings {
class Level;
class Location;
class LocationSettings;
}  // namespace Tavrin::Application::Settings

namespace Tavrin::Application::Managers {

// The level pack in use, and the location and level the current level number plays, chosen again
// on every reset. Level numbers walk the pack's levels cyclically.
class LocationsManager {
  public:
    static constexpr std::string_view locationsPath = "Locations/LevelPacks/";

    using LevelPtr = std::shared_ptr<Settings::Level>;
    using LocationPtr = std::shared_ptr<Settings::Location>;

    // Loads the pack, chooses location and level, subscribes PreReset and remote parameters, once.
    // Fails with "Levels with level pack 007 can not be loaded." when the pack cannot be used.
    static void EnsureInitialized();
    // The start-up step: initializes, then prepares every level's and every location's finish
    // blocks of the pack, so broken content stops the start instead of the reset after a win.
    static void InitializeAndCheckContent();

    // a wrapped into [0, m): never negative; 0 when m is not positive.
    static int Wrap(int a, int m);

    // The tuning record's 1-based pack number.
    static int GetLevelPackIndex();
    static int GetLevelsCount();
    static int GetLocationsCount();
    static const std::vector<LevelPtr>& GetLevels();
    static const std::vector<LocationPtr>& GetLocations();
    static const LevelPtr& GetTutorialLevel();
    static const LocationPtr& GetCurrentLocation();
    static std::shared_ptr<Settings::LocationSettings> GetCurrentLocationSettings();
    static const LocationPtr& GetDefaultLocation();
    static std::shared_ptr<Settings::LocationSettings> GetDefaultLocationSettings();

    // The level that number n plays (the tutorial aside), its location and that location's look.
    static const LevelPtr& GetLevelWithIndex(int n);
    static LocationPtr GetLocationWithLevelIndex(int n);
    static std::shared_ptr<Settings::LocationSettings> GetLocationSettingsWithLevelIndex(int n);
    // The neighbours of the current location in the pack, wrapping.
    static const LocationPtr& GetPreviousLocation();
    static const LocationPtr& GetNextLocation();
    static std::shared_ptr<Settings::LocationSettings> GetNextLocationSettings();
    // The absolute number of the location's first level in the current pass through the pack.
    static int GetLocationLevelIndex(const Settings::Location& location);
    static int GetCurrentLocationLevelIndex();
    // A new location was reached by succeeding the level before it.
    static bool IsLocationUnlocked();
    static void PresentLevelComplete();
    static bool IsLevelCompletePresented();
};

}  // namespace Tavrin::Application::Managers
