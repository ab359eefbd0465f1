#include "game/progression/economy/counter_manager.h"

#include <string_view>

#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.CounterManager";

struct State {
    bool initialized = false;
    int resets = 0;
    int levelSucceeds = 0;
    int levelFaileds = 0;
};

State& Get() {
    static State state;
    return state;
}

void OnPreReset() {
    ++Get().resets;
}
void OnLevelSucceed(int, int) {
    ++Get().levelSucceeds;
}
void OnLevelFailed(int, int) {
    ++Get().levelFaileds;
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Events::PreReset, &OnPreReset),
                                          Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                                          Subscriptions::On(Events::LevelFailed, &OnLevelFailed)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
    Get() = State{};
}

}  // namespace

void CounterManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register(kName, &ResetManager);
    Handlers().Subscribe();
}

int CounterManager::resets() {
    EnsureInitialized();
    return Get().resets;
}
int CounterManager::levelSucceeds() {
    EnsureInitialized();
    return Get().levelSucceeds;
}
int CounterManager::levelFaileds() {
    EnsureInitialized();
    return Get().levelFaileds;
}

}  // namespace Tavrin::Application::Managers
