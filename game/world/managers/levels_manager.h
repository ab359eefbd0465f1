#pragma once

#include <memory>
#include <string_view>

namespace Tavrin::Application::Settings {
class Level;
}

namespace Tavrin::Application::Managers {

// The saved level counter and the level being played: start, success and failure of a level.
// The number being played stays fixed until the next reset, while after a success the saved
// counter already names the next level.
class LevelsManager {
  public:
    static constexpr std::string_view levelStorageKey = "values.level";

    // Loads the counter (1 when none is stored) and subscribes to the resets, once.
    static void EnsureInitialized();
    // Binds the Game-phase entry to PerformLevelStart.
    static void BindHandlers();

    // Marks the level started and raises LevelStarted.
    static void PerformLevelStart();
    // Saves counter + 1, raises LevelSucceed and LevelFinished, then switches to Finish.
    static void PerformLevelSucceed();
    // Raises LevelFailed and LevelFinished (nothing saved), then switches to Finish.
    static void PerformLevelFailed();
    // Develop steps: the saved counter -1 (never below 1) or +1, saved, then a reset.
    static void SetPreviousLevel();
    static void SetNextLevel();
    // Writes the counter to "values.level" and flushes the store.
    static void Save();

    static const std::shared_ptr<Settings::Level>& currentLevel();
    static void SetCurrentLevel(std::shared_ptr<Settings::Level> level);
    // 1-based number of the level being played.
    static int currentLevelIndex();
    // Writes the saved counter (not the number being played); kept at 1 or above.
    static void SetCurrentLevelIndex(int index);
    static int currentSavedLevelIndex();
    // The number played before the last reset; 0 before the first.
    static int previousLevelIndex();

    static float GetCurrentLevelDistance();
    // The player's progress along the level, 0..1; 0 without a player.
    static float GetCurrentLevelProgress();
    static bool IsCurrentLevelStarted();
    // The player's progress has reached the level's end.
    static bool IsCurrentLevelFinished();
    // Succeeded or failed since the last reset.
    static bool IsCurrentLevelDone();
    static bool IsCurrentLevelSucceed();
    // True only between PreReset and PostReset, after a finished level.
    static bool IsPreviousLevelFinished();
    static bool IsPreviousLevelSucceed();
    static bool IsCurrentLevelUnlockNeeded();
    // The same number is played again (a failure, or a develop step back to it).
    static bool IsCurrentLevelRestarted();
    // Level 1 with the tutorial on.
    static bool IsTutorialLevel();
    // Position of the current number in the level list, wrapped to [0, count).
    static int GetCurrentLevelDataIndex();
};

}  // namespace Tavrin::Application::Managers
