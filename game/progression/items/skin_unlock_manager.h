#pragma once

#include <string_view>

#include "game/progression/items/items_manager.h"

namespace Tavrin::Application::Managers {

// SkinUnlockManager<> is the unlock progress of the glider and jetpack targets after every won
// level and the one-time free unlock; SkinUnlockManager<T> (T a glider, jetpack or parachute skin)
// is the thin facade over T's unlock group that the unlock popups and screens use.
template <class T = void>
class SkinUnlockManager {
  public:
    static Items::GroupWithUnlockProgress<T>& GetGroup() { return ItemsManager::GetUnlockProgressGroup<T>(); }
    static bool IsUnlockInProgress() { return GetGroup().IsUnlockInProgress(); }
    static bool IsUnlockProgressStarted() { return GetGroup().IsUnlockProgressStarted(); }
    static bool IsUnlockAvailable() { return GetGroup().IsCurrentUnlockAvailable(); }
    static int GetCurrentUnlockedIndex() { return GetGroup().GetCurrentUnlockedSkinIndex(); }
    // The caller makes sure there is a target.
    static float GetPreviousUnlockProgress() { return GetGroup().GetPreviousUnlockProgress(); }
    static float GetCurrentUnlockProgress() { return GetGroup().GetCurrentUnlockProgress(); }
    // Unlocks and selects the target, then the next target.
    static void UnlockCurrentUnlocked() { GetGroup().UnlockCurrentUnlockedItem(true); }
    static void RejectCurrentUnlocked() { GetGroup().RejectCurrentUnlockedItem(); }
};

template <>
class SkinUnlockManager<void> {
  public:
    static constexpr std::string_view freeSkinUnlockStorageKey = "free-skin-unlock";

    // Subscribes to LevelSucceed and ItemUnlocked and reads the free-unlock flag, once.
    static void EnsureInitialized();

    static Items::GliderSkinsGroup& gliders() { return ItemsManager::GetGroup<Items::GliderSkinsGroup>(); }
    static Items::JetPackSkinsGroup& jetpack() { return ItemsManager::GetGroup<Items::JetPackSkinsGroup>(); }

    // The glider target can be taken, else the jetpack one.
    static bool IsAnyUnlockAvailable();
    // The game allows a free unlock and it has not been used yet.
    static bool IsFreeSkinUnlockAvailable();
    // After a won level whose successor asks for it, with the parachute target complete.
    static bool IsUnlockParachuteNeeded();
    // The unlock bars start their next animation from the current values.
    static void RewindProgress();
    // Adds the per-finish progress to the glider and jetpack targets (no flush).
    static void UpdateProgress();
};

}  // namespace Tavrin::Application::Managers
