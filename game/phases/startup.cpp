/*
 * Registers the two start-up hooks of the game phases: the load phase that creates the machine and
 * the facade's initialization-table entry.
 */
#include "game/phases/startup.h"

#include "framework/core/initialization_table.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"

namespace Tavrin::Application {

void RegisterPhasesStartup() {
    Controllers::GlobalStateMachine::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.StatesManager", &Managers::StatesManager::EnsureInitialized});
}

}  // namespace Tavrin::Application
