/*
 * Remembers the level index at which a key was last collected and answers whether the current
 * level's key is already taken. A KeyCollected event copies the current level index into the
 * shared state and saves it, while the queries read that state. The queries and Save start the
 * manager first, so the stored value is loaded before it is used.
 */
#include "game/progression/economy/keys_manager.h"

#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/world/managers/levels_manager.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;

struct State {
    int latestKeyCollectedLevel = 0;
};
using Manager = StaticManager<State>;

void OnKeyCollected() {
    // The state is set here because Save writes the current level index and leaves the state
    // alone.
    Manager::state().latestKeyCollectedLevel = LevelsManager::currentLevelIndex();
    KeysManager::Save();
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.KeysManager",
                                  {Subscriptions::On(Events::KeyCollected, &OnKeyCollected)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void KeysManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) {
        s.latestKeyCollectedLevel = StorageManager::GetInt(keyLevelStorageKey, 0);
    });
}

bool KeysManager::IsCurrentLevelKeyCollected() {
    EnsureInitialized();
    // One number stands for all earlier levels: with 4 held, levels up to 4 count as collected and
    // level 5 does not.
    return Manager::state().latestKeyCollectedLevel >= LevelsManager::currentLevelIndex();
}

int KeysManager::latestKeyCollectedLevel() {
    EnsureInitialized();
    return Manager::state().latestKeyCollectedLevel;
}

void KeysManager::Save() {
    EnsureInitialized();
    StorageManager::SetInt(keyLevelStorageKey, LevelsManager::currentLevelIndex());
    StorageManager::Save();
}

}  // namespace Tavrin::Application::Managers
