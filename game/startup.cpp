#include "game/startup.h"

#include "framework/core/initialization_table.h"
#include "game/events.h"
#include "game/racers/global_state_machine.h"
#include "game/racers/states_manager.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/registration.h"

namespace Tavrin::Application {

void RegisterGameStartup() {
    Events::Register();
    Settings::RegisterDataAssets();
    Controllers::GlobalStateMachine::RegisterLoadPhase();
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.CameraSettingsManager",
                                              &Managers::CameraSettingsManager::EnsureInitialized});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.LevelsManager",
                                              &Managers::LevelsManager::EnsureInitialized,
                                              &Managers::LevelsManager::BindHandlers});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.LocationsManager", &Managers::LocationsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.SettingsManager", &Managers::SettingsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.StatesManager", &Managers::StatesManager::EnsureInitialized});
}

}  // namespace Tavrin::Application
