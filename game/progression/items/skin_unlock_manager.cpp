/*
 * Moves the glider and jetpack targets forward on each won level and tracks whether the one-time
 * free unlock is still open. Both are driven by events, so EnsureInitialized has to run before the
 * first win or unlock that should count.
 */
#include "game/progression/items/skin_unlock_manager.h"

#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;
using Manager = SkinUnlockManager<>;

struct State {
    bool isFreeSkinUnlockAvailable = true;
};
using Skeleton = StaticManager<State>;

void OnLevelSucceed(int, int) {
    Manager::UpdateProgress();
}

// Any unlock of a glider or a jetpack of the progress groups uses the free unlock up, however it
// was paid for; the other groups leave it.
void OnItemUnlocked(ItemData data) {
    State& s = Skeleton::state();
    // Once used up, the flag is not written again on later unlocks.
    if (!s.isFreeSkinUnlockAvailable) return;
    // Groups are compared by address because the daily and mission groups hold gliders too, so the
    // item type could not tell them apart.
    const Items::BaseGroup* group = &ItemsManager::GetGroup(data);
    if (group != &Manager::gliders() && group != &Manager::jetpack()) return;
    s.isFreeSkinUnlockAvailable = false;
    StorageManager::SetBool(Manager::freeSkinUnlockStorageKey, false);
    StorageManager::Save();
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.SkinUnlockManager",
                                  {Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                                   Subscriptions::On(Events::ItemUnlocked, &OnItemUnlocked)});
    return handlers;
}

constexpr Skeleton::Definition kManager{.handlers = &Handlers};

}  // namespace

void SkinUnlockManager<void>::EnsureInitialized() {
    // The flag is read only by the call that really starts the manager; later calls leave the
    // state alone.
    if (!Skeleton::Start(kManager)) return;
    Skeleton::state().isFreeSkinUnlockAvailable = StorageManager::GetBool(freeSkinUnlockStorageKey, true);
}

bool SkinUnlockManager<void>::IsAnyUnlockAvailable() {
    return gliders().IsCurrentUnlockAvailable() || jetpack().IsCurrentUnlockAvailable();
}

bool SkinUnlockManager<void>::IsFreeSkinUnlockAvailable() {
    EnsureInitialized();
    // Turning the setting off hides the free unlock without using it up, since the stored flag is
    // untouched.
    return SettingsManager::settings().isFreeUnlockEnabled && Skeleton::state().isFreeSkinUnlockAvailable;
}

bool SkinUnlockManager<void>::IsUnlockParachuteNeeded() {
    // The parachute group is looked up only after both level checks pass.
    return LevelsManager::IsPreviousLevelSucceed() && LevelsManager::IsCurrentLevelUnlockNeeded() &&
           SkinUnlockManager<Items::ParachuteSkin>::IsUnlockAvailable();
}

void SkinUnlockManager<void>::RewindProgress() {
    gliders().RewindProgressOfCurrent();
    jetpack().RewindProgressOfCurrent();
}

// The amounts are read from the settings at each win, so a changed setting applies from the next
// one.
void SkinUnlockManager<void>::UpdateProgress() {
    const Settings::Application& settings = SettingsManager::settings();
    gliders().AddProgressToCurrent(settings.gliderUnlockProgressPerFinish);
    jetpack().AddProgressToCurrent(settings.jetpackUnlockProgressPerFinish);
}

}  // namespace Tavrin::Application::Managers
