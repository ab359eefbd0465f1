#include "game/progression/economy/keys_manager.h"

#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/world/managers/levels_manager.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;

constexpr std::string_view kName = "Tavrin.Application.Managers.KeysManager";

struct State {
    bool initialized = false;
    int latestKeyCollectedLevel = 0;
};

State& Get() {
    static State state;
    return state;
}

void OnKeyCollected() {
    Get().latestKeyCollectedLevel = LevelsManager::currentLevelIndex();
    KeysManager::Save();
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Events::KeyCollected, &OnKeyCollected)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
    Get() = State{};
}

}  // namespace

void KeysManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register(kName, &ResetManager);
    s.latestKeyCollectedLevel = StorageManager::GetInt(keyLevelStorageKey, 0);
    Handlers().Subscribe();
}

bool KeysManager::IsCurrentLevelKeyCollected() {
    EnsureInitialized();
    return Get().latestKeyCollectedLevel >= LevelsManager::currentLevelIndex();
}

int KeysManager::latestKeyCollectedLevel() {
    EnsureInitialized();
    return Get().latestKeyCollectedLevel;
}

void KeysManager::Save() {
    EnsureInitialized();
    StorageManager::SetInt(keyLevelStorageKey, LevelsManager::currentLevelIndex());
    StorageManager::Save();
}

}  // namespace Tavrin::Application::Managers
