/*
 * Keeps the best distance and a flag telling whether the latest one checked beat it. IsNewRecord
 * does the work: it compares, updates both values and saves a new best, while the other queries
 * only read the result. The Reset event clears the flag. The public methods start the manager
 * first, so a comparison runs against the stored best.
 */
#include "game/progression/economy/records_manager.h"

#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Managers::StorageManager;

struct State {
    bool isBestDistanceReached = false;
    float currentBestDistance = 0.f;
};
using Manager = StaticManager<State>;

// Only the flag belongs to the run; the best distance outlives a reset.
void OnReset() {
    Manager::state().isBestDistanceReached = false;
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.RecordsManager",
                                  {Subscriptions::On(Events::Reset, &OnReset)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void RecordsManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) {
        // With nothing stored the best is 0, so the first distance above 0 is a record.
        s.currentBestDistance = StorageManager::GetFloat(bestDistanceStorageKey, 0.f);
    });
}

bool RecordsManager::IsNewRecord(float distance) {
    EnsureInitialized();
    State& s = Manager::state();
    // The comparison is strict and the flag is rewritten on each call. With a best of 3.5, a
    // distance of 4 returns true and becomes the best; asking again with 4 returns false and
    // clears the flag. Ask once per result and read IsBestDistanceReached afterwards.
    s.isBestDistanceReached = distance > s.currentBestDistance;
    if (s.isBestDistanceReached) {
        // Must come before Save, which writes the best held in the state.
        s.currentBestDistance = distance;
        Save();
    }
    return s.isBestDistanceReached;
}

bool RecordsManager::IsBestDistanceReached() {
    EnsureInitialized();
    return Manager::state().isBestDistanceReached;
}

float RecordsManager::GetBestDistance() {
    EnsureInitialized();
    return Manager::state().currentBestDistance;
}

void RecordsManager::Save() {
    EnsureInitialized();
    StorageManager::SetFloat(bestDistanceStorageKey, Manager::state().currentBestDistance);
    // A record set just before a kill would otherwise be lost with the rest of the run.
    StorageManager::Save();
}

}  // namespace Tavrin::Application::Managers
