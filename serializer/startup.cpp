#include "serializer/startup.h"

#include <string>

#include "framework/core/data_asset.h"
#include "framework/core/initialization_table.h"
#include "framework/core/reset_registry.h"
#include "framework/templates/component_types.h"
#include "serializer/engine_serializers/fx_serializers.h"
#include "serializer/engine_serializers/physics_serializers.h"
#include "serializer/engine_serializers/render_serializers.h"
#include "serializer/engine_serializers/transform_serializer.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/markers/marker_serializers.h"
#include "serializer/poolable_block.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {
namespace {

// One serializer for blocks and object templates alike: templates name the component by its full
// name and their values run through the same record, with the template's top object as root.
template <class S, class C>
void RegisterEngineComponent(const std::string& fullName) {
    SerializersManager::Register<S>();
    if (Templates::ComponentTypes::Find(fullName)) return;
    Templates::ComponentTypes::Entry entry;
    entry.fullName = fullName;
    entry.shortName = S::kKey;
    entry.type = typeid(C);
    entry.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<C>(); };
    entry.read = [](engine::Component& component, std::string_view json, std::string_view source) {
        S record;
        record.ReadJson(json, source);
        record.Load();
        engine::SceneObject* top = &component.object();
        while (top->parent()) top = top->parent();
        record.root = &top->transform();
        record.Deserialize({&component.object(), &component});
    };
    Templates::ComponentTypes::Register(std::move(entry));
}

}  // namespace

void RegisterSerializerStartup() {
    DataAssets::Register<SerializedBlockData>(SerializedBlockData::kTypeName);
    DataAssets::Register<SerializationRuntimeConfig>(SerializationRuntimeConfig::kTypeName);
    DataAssets::Register<SerializationPoolSettings>(SerializationPoolSettings::kTypeName);

    SerializersManager::Register<TransformSerializer>();
    namespace render = engine::render;
    namespace physics = engine::physics;
    namespace fx = engine::fx;
    RegisterEngineComponent<AnimationSerializer, fx::Animation>("engine.fx.Animation");
    RegisterEngineComponent<AnimatorSerializer, fx::Animator>("engine.fx.Animator");
    RegisterEngineComponent<BoxColliderSerializer, physics::BoxCollider>("engine.physics.BoxCollider");
    RegisterEngineComponent<CapsuleColliderSerializer, physics::CapsuleCollider>(
        "engine.physics.CapsuleCollider");
    RegisterEngineComponent<SphereColliderSerializer, physics::SphereCollider>(
        "engine.physics.SphereCollider");
    RegisterEngineComponent<MeshColliderSerializer, physics::MeshCollider>("engine.physics.MeshCollider");
    RegisterEngineComponent<CharacterJointSerializer, physics::CharacterJoint>(
        "engine.physics.CharacterJoint");
    RegisterEngineComponent<ConfigurableJointSerializer, physics::ConfigurableJoint>(
        "engine.physics.ConfigurableJoint");
    RegisterEngineComponent<FixedJointSerializer, physics::FixedJoint>("engine.physics.FixedJoint");
    RegisterEngineComponent<HingeJointSerializer, physics::HingeJoint>("engine.physics.HingeJoint");
    RegisterEngineComponent<LightSerializer, render::Light>("engine.render.Light");
    RegisterEngineComponent<MeshFilterSerializer, render::MeshFilter>("engine.render.MeshFilter");
    RegisterEngineComponent<MeshRendererSerializer, render::MeshRenderer>("engine.render.MeshRenderer");
    RegisterEngineComponent<ParticleSystemRendererSerializer, render::ParticleSystemRenderer>(
        "engine.render.ParticleSystemRenderer");
    RegisterEngineComponent<ParticleSystemSerializer, fx::ParticleSystem>("engine.fx.ParticleSystem");
    RegisterEngineComponent<RigidBodySerializer, physics::RigidBody>("engine.physics.RigidBody");
    RegisterEngineComponent<SkinnedMeshRendererSerializer, render::SkinnedMeshRenderer>(
        "engine.render.SkinnedMeshRenderer");
    RegisterEngineComponent<SpriteRendererSerializer, render::SpriteRenderer>("engine.render.SpriteRenderer");
    RegisterEngineComponent<TextMeshSerializer, render::TextMesh>("engine.render.TextMesh");
    RegisterEngineComponent<TrailRendererSerializer, render::TrailRenderer>("engine.render.TrailRenderer");
    RegisterEngineComponent<CustomBlockActiveZoneSerializer, CustomBlockActiveZone>(
        "Tavrin.Serialization.CustomBlockActiveZone");
    RegisterEngineComponent<CustomBlockGenerationSerializer, CustomBlockGeneration>(
        "Tavrin.Serialization.CustomBlockGeneration");

    PoolableBlock::RegisterPool();

    using Directors::InitializationTable;
    static bool walkRegistered = false;
    if (!walkRegistered) {
        walkRegistered = true;
        // The walk's table is cleared with the managers; this registers in it again afterwards.
        ResetRegistry::Register("Tavrin.Serialization.Startup", [] { walkRegistered = false; });
        InitializationTable::Register({"Tavrin.Managers.ComponentControllersManager",
                                       &Managers::ComponentControllersManager::EnsureInitialized});
        InitializationTable::Register(
            {"Tavrin.Managers.ComponentControllersManager.ComponentsControllerGroup"});
        InitializationTable::Register(
            {"Tavrin.Managers.MaskedPoolsManager", &Managers::MaskedPoolsManager::EnsureInitialized});
    }
}

}  // namespace Tavrin::Serialization
