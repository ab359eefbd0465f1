/*
 * Builds the game's one phase machine from a fixed table of four states and owns it in a
 * function-local static. RegisterLoadPhase schedules CreateInstance, which makes the machine,
 * registers its teardown and then starts the phase facade.
 */
#include "game/phases/global_state_machine.h"

#include <memory>

#include "engine/core/load_phases.h"
#include "framework/core/reset_registry.h"
#include "game/phases/states_manager.h"

namespace Tavrin::Application::Controllers {

namespace {

using Machine = GlobalStateMachine;

constexpr StateEntry<GlobalState> kStates[] = {
    StateEntry<GlobalState>::Of<Machine::Menu>(), StateEntry<GlobalState>::Of<Machine::Game>(),
    StateEntry<GlobalState>::Of<Machine::Jetpack>(), StateEntry<GlobalState>::Of<Machine::Finish>()};

std::unique_ptr<GlobalStateMachine>& Instance() {
    static std::unique_ptr<GlobalStateMachine> instance;
    return instance;
}

}  // namespace

GlobalStateMachine::GlobalStateMachine() : BaseGlobalStateMachine({StateTable<GlobalState>(kStates)}) {}

void GlobalStateMachine::CreateInstance() {
    // After DestroyInstance the pointer is null again, so the next call builds a new machine.
    if (!Instance()) {
        Instance() = std::make_unique<GlobalStateMachine>();
        ResetRegistry::Register("Tavrin.Application.Controllers.GlobalStateMachine", &DestroyInstance);
    }
    // Outside the check, so it runs on every call, and by then a machine exists.
    Managers::StatesManager::EnsureInitialized();
}

void GlobalStateMachine::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::AfterCodeLoaded,
                                 "Tavrin.Application.Controllers.GlobalStateMachine",
                                 &GlobalStateMachine::CreateInstance);
}

void GlobalStateMachine::DestroyInstance() {
    Instance().reset();
}

}  // namespace Tavrin::Application::Controllers
