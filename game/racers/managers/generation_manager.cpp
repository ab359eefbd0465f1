/*
 * Owns the track's block controllers and drives them together. After a reset each is reset and
 * then lays its first blocks; during the Game and Jetpack phases each frame lays new blocks and
 * then clears old ones.
 */
#include "game/racers/managers/generation_manager.h"

#include <spdlog/spdlog.h>

#include "framework/core/events.h"
#include "game/racers/states_manager.h"
#include "game/world/generation/blocks_controller.h"
#include "game/world/generation/jetpack_blocks_controller.h"

namespace Tavrin::Application::Managers {

namespace {

struct State {
    bool initialized = false;
    std::vector<std::unique_ptr<Generation::Controller>> controllers;
    // Not owning: points at the first entry of controllers and is valid only as long as that entry
    // lives.
    Generation::BlocksController* main = nullptr;
};

State& Get() {
    static State state;
    return state;
}

// Exceptions are caught per controller, so one that fails is logged and the rest still take their
// step.
template <class Step>
void ForEach(const char* what, Step step) {
    for (const auto& controller : Get().controllers) {
        try {
            step(*controller);
        } catch (const std::exception& e) {
            spdlog::error("Generation {} failed: {}", what, e.what());
        }
    }
}

void OnPostReset() {
    GenerationManager::Reset();
    GenerationManager::Generate();
}

void OnUpdate() {
    if (!StatesManager::IsGlobalStateGame() && !StatesManager::IsGlobalStateJetpack()) return;
    GenerationManager::Generate();
    GenerationManager::Clear();
}

}  // namespace

void GenerationManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    // Set before the subscriptions, so a second call cannot add the handlers twice.
    s.initialized = true;
    Events::PostReset += &OnPostReset;
    Events::Update += &OnUpdate;
    auto main = std::make_unique<Generation::BlocksController>();
    s.main = main.get();
    s.controllers.push_back(std::move(main));
    // The jetpack controller takes a reference to the main one, which therefore has to exist
    // first.
    s.controllers.push_back(std::make_unique<Generation::JetpackBlocksController>(*s.main));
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
    // Makes sure main is set before it is dereferenced, so this can be called before any explicit
    // initialization.
    EnsureInitialized();
    return *Get().main;
}

Generation::BlocksGenerator& GenerationManager::GetBlocksGenerator() {
    return GetBlocksController().GetBlocksGenerator();
}

const std::vector<std::unique_ptr<Generation::Controller>>& GenerationManager::controllers() {
    return Get().controllers;
}

// Unsubscribes before dropping the state; otherwise the next EnsureInitialized would add both
// handlers a second time.
void GenerationManager::ResetForTests() {
    State& s = Get();
    if (s.initialized) {
        Events::PostReset -= &OnPostReset;
        Events::Update -= &OnUpdate;
    }
    s = State{};
}

}  // namespace Tavrin::Application::Managers
