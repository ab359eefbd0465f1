/*
 * Runs a repeating cycle of timed presents whose progress survives restarts through
 * StorageManager. First use reads the configured list, restores the stored position and evaluates
 * the state. From then on each Update event checks whether a running wait has ended and announces
 * it, and PresentReceived moves the cycle on and starts the next wait. Only the start second and
 * the index are stored; the state is worked out from them and the clock.
 */
#include "framework/managers/present_manager.h"

#include <spdlog/spdlog.h>

#include "engine/data/data.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/core/times.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_text.h"

namespace Tavrin::Managers {
namespace {

// The index stays within the list, or at 0 when the list is empty; Evaluate and GetTime use it
// without a further check. The state is the last one evaluated, which OnUpdate compares against.
struct PresentState {
    PresentManager::Data data;
    PresentManager::State state = PresentManager::State::None;
    int index = 0;
};
using Manager = StaticManager<PresentState>;

int Count() {
    return static_cast<int>(Manager::state().data.values.size());
}

// The state now, kept; the public GetState adds the first-use guard.
PresentManager::State Evaluate() {
    PresentState& current = Manager::state();
    if (Count() == 0) return current.state = PresentManager::State::None;
    // With a wait of 60 begun at second 1000, second 1059 gives 59 < 60 and is still Waiting,
    // while second 1060 is Available.
    const int waited = Times::NowSeconds() - StorageManager::GetInt(PresentManager::timeStorageKey);
    const int wait = current.data.values[static_cast<std::size_t>(current.index)].time;
    current.state = waited < wait ? PresentManager::State::Waiting : PresentManager::State::Available;
    return current.state;
}

void OnPresentBecameAvailable() {}

// The kept state is tested first, because GetState overwrites it. Once it has turned Available the
// first test fails, so the event is raised once per wait and not on every update.
void OnUpdate() {
    if (Manager::state().state == PresentManager::State::Waiting &&
        PresentManager::GetState() == PresentManager::State::Available)
        Events::PresentBecameAvailable.Call();
}

Subscriptions& Handlers() {
    // Built once, at the first call. Update serves directly as the handler for a received present,
    // so raising that event is enough to advance the cycle.
    static Subscriptions handlers(
        "Tavrin.Managers.PresentManager",
        {Subscriptions::On(Events::PresentBecameAvailable, &OnPresentBecameAvailable),
         Subscriptions::On(Events::PresentReceived, &PresentManager::Update),
         Subscriptions::On(Events::Update, &OnUpdate)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

const engine::data::FieldTable<PresentManager::Value>& PresentManager::Value::Fields() {
    static const engine::data::FieldTable<Value> table{{"time", &Value::time},
                                                       {"currency", &Value::currency}};
    return table;
}

const engine::data::FieldTable<PresentManager::Data>& PresentManager::Data::Fields() {
    static const engine::data::FieldTable<Data> table{{"values", &Data::values}};
    return table;
}

void PresentManager::EnsureInitialized() {
    Manager::Start(kManager, [](PresentState& current) {
        if (const std::optional<std::string> text = ResourceText::Read(resourcePath)) {
            try {
                engine::data::ReadYaml(*text, current.data, resourcePath);
            } catch (const std::exception& e) {
                // A parse failure is logged and not passed on, so start-up continues with whatever
                // the data then holds; an empty list leaves the state at None.
                spdlog::error("Presents: <b>{}</b> is unreadable: {}", resourcePath, e.what());
            }
        }
        if (Count() == 0)
            spdlog::warn("Presents: no presents in <b>{}</b>; the timer stays off", resourcePath);
        // Reset must come before Evaluate, which needs the restored index and a start second.
        // Evaluate is called rather than GetState so that initialization does not enter itself
        // again.
        Reset();
        Evaluate();
    });
}

PresentManager::State PresentManager::GetState() {
    EnsureInitialized();
    return Evaluate();
}

int PresentManager::GetTime() {
    EnsureInitialized();
    // Without presents there is no wait to add, so the bare start second is returned. Otherwise a
    // start at 1000 and a wait of 60 give 1060.
    if (Count() == 0) return StorageManager::GetInt(timeStorageKey);
    return StorageManager::GetInt(timeStorageKey) +
           Manager::state().data.values[static_cast<std::size_t>(Manager::state().index)].time;
}

int PresentManager::GetIndex() {
    EnsureInitialized();
    return Manager::state().index;
}

const PresentManager::Data& PresentManager::GetData() {
    EnsureInitialized();
    return Manager::state().data;
}

void PresentManager::Reset() {
    PresentState& current = Manager::state();
    // A start second of 0 means no wait was ever begun. Left at 0, the time waited would count
    // from the clock's origin and the first present would fall due at once.
    if (StorageManager::GetInt(timeStorageKey) == 0) {
        StorageManager::SetInt(timeStorageKey, Times::NowSeconds());
        StorageManager::SetInt(indexStorageKey, 0);
        StorageManager::Save();
        current.index = 0;
        return;
    }
    const int stored = StorageManager::GetInt(indexStorageKey);
    // A list that became shorter since the index was saved must not leave it pointing past the end.
    const bool inRange = stored >= 0 && stored < Count();
    if (!inRange && Count() > 0)
        spdlog::warn("Presents: stored present {} is outside the {} configured; wrapped", stored, Count());
    // The second modulo handles negative values, as % keeps the sign in C++: with 3 presents, 5
    // becomes 2, and -1 becomes (-1 + 3) % 3 = 2. The wrapped index is not written back until the
    // next Save.
    current.index = Count() == 0 ? 0 : ((stored % Count()) + Count()) % Count();
}

void PresentManager::Update() {
    EnsureInitialized();
    PresentState& current = Manager::state();
    current.index = Count() == 0 ? 0 : (current.index + 1) % Count();
    Save(0);
}

void PresentManager::Save(int time) {
    StorageManager::SetInt(indexStorageKey, Manager::state().index);
    // Moving the start back by `time` shortens what is left: Save(20) on a wait of 60 leaves 40
    // seconds, and Save(0) begins it in full.
    StorageManager::SetInt(timeStorageKey, Times::NowSeconds() - time);
    StorageManager::Save();
}

}  // namespace Tavrin::Managers
