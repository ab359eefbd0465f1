/*
 * Drives the track's controllers through reset, laying ahead and clearing behind.
 * Generation::Track::Create supplies the controllers, and the event handlers then pass each step
 * to them through ForEach. The track queries go to the level blocks controller alone, creating the
 * track first if need be.
 */
#include "game/world/managers/generation_manager.h"

#include <spdlog/spdlog.h>

#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "game/phases/states_manager.h"
#include "game/world/generation/track.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    std::vector<std::unique_ptr<Generation::Controller>> controllers;
    // Not an owner: points at the level controller that Track::Create handed over, and must not
    // outlive it.
    Generation::BlocksController* main = nullptr;
};
using Manager = StaticManager<State>;

// The try sits inside the loop, so an exception ends the step for its own controller only; what
// names the step in the log.
template <class Step>
void ForEach(const char* what, Step step) {
    for (const auto& controller : Manager::state().controllers) {
        try {
            step(*controller);
        } catch (const std::exception& e) {
            spdlog::error("Generation {} failed: {}", what, e.what());
        }
    }
}

// Old blocks must be dropped before the new start is laid.
void OnPostReset() {
    GenerationManager::Reset();
    GenerationManager::Generate();
}

void OnUpdate() {
    if (!StatesManager::IsGlobalStateGame() && !StatesManager::IsGlobalStateJetpack()) return;
    GenerationManager::Generate();
    GenerationManager::Clear();
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.GenerationManager",
        {Subscriptions::On(Events::PostReset, &OnPostReset), Subscriptions::On(Events::Update, &OnUpdate)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void GenerationManager::EnsureInitialized() {
    if (!Manager::Start(kManager)) return;
    State& s = Manager::state();
    Generation::Track track = Generation::Track::Create();
    // Moving the vector transfers the unique_ptrs and leaves the controllers at their addresses,
    // so this pointer stays valid.
    s.main = track.level;
    s.controllers = std::move(track.controllers);
}

void GenerationManager::Reset() {
    ForEach("reset", [](Generation::Controller& c) { c.Reset(); });
}

void GenerationManager::Generate() {
    ForEach("laying", [](Generation::Controller& c) { c.Generate(); });
}

void GenerationManager::Clear() {
    ForEach("clearing", [](Generation::Controller& c) { c.Clear(); });
}

Generation::BlocksController& GenerationManager::GetBlocksController() {
    EnsureInitialized();
    return *Manager::state().main;
}

std::optional<float> GenerationManager::TrackFloorAt(float z) {
    return Generation::FloorAt(GetBlocksController(), z);
}

std::optional<float> GenerationManager::TrackCeilingAt(float z) {
    return Generation::CeilingAt(GetBlocksController(), z);
}

std::optional<float> GenerationManager::TrackStart() {
    return Generation::StartOf(GetBlocksController());
}

// Does not initialize, so the list is empty until EnsureInitialized has run.
const std::vector<std::unique_ptr<Generation::Controller>>& GenerationManager::controllers() {
    return Manager::state().controllers;
}

}  // namespace Tavrin::Application::Managers
