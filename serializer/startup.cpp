#include "serializer/startup.h"

#include <string>

#include "framework/core/data_asset.h"
#include "framework/core/initialization_table.h"
#include "framework/core/static_manager.h"
#include "framework/templates/component_types.h"
#include "serializer/engine_serializers/engine_records.h"
#include "serializer/engine_serializers/transform_serializer.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {
namespace {

// One serializer for blocks and object templates alike: templates name the component by its full
// name and their values are read into the same record once, its assets loaded then; every instance
// built gets it with its own top object as root (not the scene's: an instance may be built under
// another object).
template <class S>
void RegisterEngineComponent(const std::string& fullName) {
    using C = typename S::Component;
    SerializersManager::Register<S>();
    if (Templates::ComponentTypes::Find(fullName)) return;
    Templates::ComponentTypes::Entry entry;
    entry.fullName = fullName;
    entry.shortName = S::kKey;
    entry.type = typeid(C);
    entry.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<C>(); };
    entry.read = [](const engine::data::Node& node,
                    engine::data::ReadContext& context) -> std::shared_ptr<const Templates::StoredValues> {
        auto stored = Templates::ReadStored<S>(
            node, context, [](S& record, engine::Component& component, engine::SceneObject& root) {
                record.root = &root.transform();
                record.Deserialize({&component.object(), &component});
            });
        stored->record().Load();
        return stored;
    };
    Templates::ComponentTypes::Register(std::move(entry));
}

// The walk's table is cleared with the managers; the walk's entries are registered in it again at
// the next start-up.
struct WalkEntries {};
using Walk = StaticManager<WalkEntries, ManagerHandlers::None>;
constexpr Walk::Definition kWalk{.name = "Tavrin.Serialization.Startup"};

}  // namespace

void RegisterSerializerStartup() {
    DataAssets::Register<SerializedBlockData>(SerializedBlockData::kTypeName);
    DataAssets::Register<SerializationRuntimeConfig>(SerializationRuntimeConfig::kTypeName);
    DataAssets::Register<SerializationPoolSettings>(SerializationPoolSettings::kTypeName);

    SerializersManager::Register<TransformSerializer>();
    ForEachEngineRecord([]<class S>(const char* fullName) { RegisterEngineComponent<S>(fullName); });

    PoolableBlock::RegisterPool();

    using Directors::InitializationTable;
    Walk::Start(kWalk, [](WalkEntries&) {
        InitializationTable::Register({"Tavrin.Managers.ComponentControllersManager",
                                       &Managers::ComponentControllersManager::EnsureInitialized});
        InitializationTable::Register(
            {"Tavrin.Managers.ComponentControllersManager.ComponentsControllerGroup"});
        InitializationTable::Register(
            {"Tavrin.Managers.MaskedPoolsManager", &Managers::MaskedPoolsManager::EnsureInitialized});
    });
}

}  // namespace Tavrin::Serialization
