#include "game/startup.h"

#include "engine/core/load_phases.h"
#include "framework/core/initialization_table.h"
#include "framework/entities/canvas.h"
#include "framework/managers/canvas_manager.h"
#include "game/events.h"
#include "game/racers/camera/registration.h"
#include "game/racers/control.h"
#include "game/racers/global_state_machine.h"
#include "game/racers/managers/ads_manager.h"
#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/managers/elements_manager.h"
#include "game/racers/managers/generation_manager.h"
#include "game/racers/managers/scene_manager.h"
#include "game/racers/managers/time_scale_manager.h"
#include "game/racers/registration.h"
#include "game/racers/states_manager.h"
#include "game/world/ambience/curvature_manager.h"
#include "game/world/ambience/environment_manager.h"
#include "game/world/ambience/fog_manager.h"
#include "game/world/ambience/registration.h"
#include "game/world/entities/registration.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/managers/data_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/registration.h"

namespace Tavrin::Application {

void RegisterGameStartup() {
    Events::Register();
    Settings::RegisterDataAssets();
    Entities::RegisterWorldEntityTypes();
    Entities::RegisterCameraTypes();
    Entities::RegisterRacerTypes();
    Ambience::RegisterAmbienceTypes();
    // The touch surface goes under the canvas, behind everything, once the canvas exists.
    engine::LoadPhases::Register(
        engine::LoadPhase::AfterFirstScene, "Tavrin.Application.Entities.Control", [] {
            if (Tavrin::Entities::Canvas* canvas = Tavrin::Managers::CanvasManager::canvas())
                Entities::Control::CreateOn(canvas->object());
        });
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
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.AdsManager", &Managers::AdsManager::EnsureInitialized});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.BotsManager",
                                              &Managers::BotsManager::EnsureInitialized,
                                              &Managers::BotsManager::BindHandlers});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.CharactersManager",
                                              &Managers::CharactersManager::EnsureInitialized,
                                              &Managers::CharactersManager::BindHandlers});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.DataManager", &Managers::DataManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.ElementsManager", &Managers::ElementsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.SceneManager", &Managers::SceneManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.GenerationManager", &Managers::GenerationManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.CurvatureManager", &Managers::CurvatureManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.EnvironmentManager", &Managers::EnvironmentManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.FogManager", &Managers::FogManager::EnsureInitialized});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.TimeScaleManager",
                                              &Managers::TimeScaleManager::EnsureInitialized,
                                              &Managers::TimeScaleManager::BindHandlers});
}

}  // namespace Tavrin::Application
