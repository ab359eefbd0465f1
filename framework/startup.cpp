/*
 * Fills the registration tables that start-up works from. Load-phase hooks, component classes and
 * named start-up entries are interleaved in one function, with storage registered ahead of
 * settings and the Node class ahead of the UI component types. The manager entries pass the
 * address of EnsureInitialized and do not call it, so adding an entry is separate from running it.
 */
#include "framework/startup.h"

#include "framework/core/initialization_table.h"
#include "framework/core/times.h"
#include "framework/directors/director.h"
#include "framework/entities/node.h"
#include "framework/inspector/registration.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/dependencies_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/scenes_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/managers/tweens_manager.h"
#include "framework/resources/resource_caches.h"
#include "framework/services/audio/registration.h"
#include "framework/services/registration.h"
#include "framework/templates/component_types.h"
#include "framework/templates/ui_component_types.h"

namespace Tavrin {

void RegisterFrameworkStartup() {
    Directors::Director::RegisterLoadPhase();
    RegisterServiceStartup();
    // Hands Times a callback for its stored values. The lambda captures nothing, so it can be held
    // and called at a later time; each call asks StorageManager for an integer under the key,
    // passing 0 along with it.
    Times::SetStoredTimeReader([](std::string_view key) { return Managers::StorageManager::GetInt(key, 0); });
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.StorageManager", &Managers::StorageManager::EnsureInitialized});
    Managers::SettingsManager::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.SettingsManager", &Managers::SettingsManager::EnsureInitialized});
    // Node is registered without a base, so walks up the class tree end here. Entity classes that
    // name Node as their base need this entry before such a walk, or ComponentTypes::BaseOf
    // throws. Running the whole function again without a reset in between would trip the duplicate
    // check in ComponentTypes::Register.
    Templates::ComponentTypes::Register<Entities::Node>("Tavrin.Entities.Node");
    Audio::RegisterAudioStartup();
    Inspector::RegisterInspectorStartup();
    Managers::PrefabsManager::RegisterLoadPhase();
    Templates::RegisterUIComponentTypes();
    Managers::ScenesManager::RegisterLoadPhase();
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.CameraManager", &Managers::CameraManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.CanvasManager", &Managers::CanvasManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.DependenciesManager", &Managers::DependenciesManager::EnsureInitialized});
    // This entry and the next carry a name and no function, unlike the others added here.
    Directors::InitializationTable::Register({"Tavrin.Managers.DependenciesManager.Dependency"});
    Directors::InitializationTable::Register({"Tavrin.Managers.DependenciesManager.Dependency.Category"});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.ScenesManager", &Managers::ScenesManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.MaterialsManager", &Managers::MaterialsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.MeshesManager", &Managers::MeshesManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.PoolsManager", &Managers::PoolsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.PrefabsManager", &Managers::PrefabsManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.SpritesManager", &Managers::SpritesManager::EnsureInitialized});
    Directors::InitializationTable::Register(
        {"Tavrin.Managers.TweensManager", &Managers::TweensManager::EnsureInitialized});
}

}  // namespace Tavrin
