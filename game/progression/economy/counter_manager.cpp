/*
 * Counts resets, won levels and lost levels by listening to three game events. Each handler adds
 * one to its number in the shared State, and the getters start the manager if needed before
 * reading it.
 */
#include "game/progression/economy/counter_manager.h"

#include "framework/core/static_manager.h"
#include "game/events.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    int resets = 0;
    int levelSucceeds = 0;
    int levelFaileds = 0;
};
using Manager = StaticManager<State>;

void OnPreReset() {
    ++Manager::state().resets;
}
// The event's two numbers are ignored; the parameters are there to match its signature.
void OnLevelSucceed(int, int) {
    ++Manager::state().levelSucceeds;
}
void OnLevelFailed(int, int) {
    ++Manager::state().levelFaileds;
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.CounterManager",
                                  {Subscriptions::On(Events::PreReset, &OnPreReset),
                                   Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                                   Subscriptions::On(Events::LevelFailed, &OnLevelFailed)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

// Events raised before the first call are not counted, so complete totals need this to run ahead
// of the first reset or level end.
void CounterManager::EnsureInitialized() {
    Manager::Start(kManager);
}

int CounterManager::resets() {
    EnsureInitialized();
    return Manager::state().resets;
}
int CounterManager::levelSucceeds() {
    EnsureInitialized();
    return Manager::state().levelSucceeds;
}
int CounterManager::levelFaileds() {
    EnsureInitialized();
    return Manager::state().levelFaileds;
}

}  // namespace Tavrin::Application::Managers
