/*
 * Fills the start-up registries for the game world in one call. RegisterWorldStartup first
 * registers the data-asset records, entity types, serializers and ambience types, then adds one
 * InitializationTable entry for each world manager. An entry carries the manager's full name and
 * the address of its start-up function, and for some managers a second function that binds
 * handlers.
 */
#include "game/world/startup.h"

#include "framework/core/initialization_table.h"
#include "game/world/ambience/curvature_manager.h"
#include "game/world/ambience/environment_manager.h"
#include "game/world/ambience/fog_manager.h"
#include "game/world/ambience/registration.h"
#include "game/world/audio/music_manager.h"
#include "game/world/audio/sound_manager.h"
#include "game/world/entities/registration.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/managers/data_manager.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/serialization/registration.h"
#include "game/world/settings/registration.h"

namespace Tavrin::Application {

void RegisterWorldStartup() {
    // Makes Level, Location and the other settings records known by name before the manager
    // entries are added.
    Settings::RegisterDataAssets();
    Entities::RegisterWorldEntityTypes();
    Serialization::RegisterWorldSerializers();
    Ambience::RegisterAmbienceTypes();
    // From here on the managers' functions are handed over by address and not called, so this code
    // only describes their start-up. A new world manager needs an entry of its own in this list.
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.CameraSettingsManager",
                                              &Managers::CameraSettingsManager::EnsureInitialized});
    // LevelsManager and MusicManager pass BindHandlers as a third value; the other entries leave
    // it out.
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.LevelsManager",
                                              &Managers::LevelsManager::EnsureInitialized,
                                              &Managers::LevelsManager::BindHandlers});
    // This entry names InitializeAndCheckContent where the other managers give EnsureInitialized,
    // so replacing it with the usual name would register a different function.
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.LocationsManager",
                                              &Managers::LocationsManager::InitializeAndCheckContent});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.SettingsManager", &Managers::SettingsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.DataManager", &Managers::DataManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.GenerationManager", &Managers::GenerationManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.CurvatureManager", &Managers::CurvatureManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.EnvironmentManager", &Managers::EnvironmentManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.FogManager", &Managers::FogManager::EnsureInitialized});
    Directors::InitializationTable::Register({"Tavrin.Application.Managers.MusicManager",
                                              &Managers::MusicManager::EnsureInitialized,
                                              &Managers::MusicManager::BindHandlers});
    Directors::InitializationTable::Register(
        {"Tavrin.Application.Managers.SoundManager", &Managers::SoundManager::EnsureInitialized});
}

}  // namespace Tavrin::Application
