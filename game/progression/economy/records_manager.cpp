#include "game/progression/economy/records_manager.h"

#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;

constexpr std::string_view kName = "Tavrin.Application.Managers.RecordsManager";

struct State {
    bool initialized = false;
    bool isBestDistanceReached = false;
    float currentBestDistance = 0.f;
};

State& Get() {
    static State state;
    return state;
}

void OnReset() {
    Get().isBestDistanceReached = false;
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Events::Reset, &OnReset)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
    Get() = State{};
}

}  // namespace

void RecordsManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register(kName, &ResetManager);
    s.currentBestDistance = StorageManager::GetFloat(bestDistanceStorageKey, 0.f);
    Handlers().Subscribe();
}

bool RecordsManager::IsNewRecord(float distance) {
    EnsureInitialized();
    State& s = Get();
    s.isBestDistanceReached = distance > s.currentBestDistance;
    if (s.isBestDistanceReached) {
        s.currentBestDistance = distance;
        Save();
    }
    return s.isBestDistanceReached;
}

bool RecordsManager::IsBestDistanceReached() {
    EnsureInitialized();
    return Get().isBestDistanceReached;
}

float RecordsManager::GetBestDistance() {
    EnsureInitialized();
    return Get().currentBestDistance;
}

void RecordsManager::Save() {
    EnsureInitialized();
    StorageManager::SetFloat(bestDistanceStorageKey, Get().currentBestDistance);
    // A record set just before a kill would otherwise be lost with the rest of the run.
    StorageManager::Save();
}

}  // namespace Tavrin::Application::Managers
