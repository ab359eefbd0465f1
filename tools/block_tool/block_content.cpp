/*
 * Generates the game's block content from a description and proves that it loads. Generate first
 * writes the mesh, the materials and a configuration with the component types to a staging folder,
 * because building a block loads its assets from there. Each block is then built as a live tree,
 * turned into stored data, written out and destroyed. A second store reads every block back, and
 * pool sizes gathered on the way complete the configuration. The result is a map from relative
 * file path to text.
 */
#include "tools/block_tool/block_content.h"

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/assets/asset_store.h"
#include "engine/core/world.h"
#include "engine/data/float_format.h"
#include "engine/render/render_assets.h"
#include "framework/core/data_asset.h"
#include "game/world/serialization/registration.h"
#include "serializer/block_writer.h"
#include "serializer/data_asset_text.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/serialized_block_data.h"
#include "serializer/startup.h"
#include "tools/block_tool/block_builder.h"
#include "tools/block_tool/content_sync.h"
#include "tools/block_tool/json_number.h"
#include "tools/block_tool/shape_meshes.h"

namespace block_tool {
namespace {

using Tavrin::Serialization::BlockWriter;
using Tavrin::Serialization::ComponentMaskData;
using Tavrin::Serialization::SerializationRuntimeConfig;
using Tavrin::Serialization::SerializedBlockData;

// The ordered JSON type keeps the members in the order written here. A float passed straight to
// JSON would be widened to double, so 0.1f would come out as 0.10000000149011612; the channels go
// through ShortestDouble for that reason.
std::string MaterialText(const MaterialSpec& material) {
    nlohmann::ordered_json colour = nlohmann::ordered_json::array();
    for (int i = 0; i < 4; ++i)
        colour.push_back(JsonNumber(engine::data::ShortestDouble(material.colour[i])));
    const nlohmann::ordered_json file = {{"shader", "Tavrin/Lit"}, {"properties", {{"_BaseColor", colour}}}};
    return file.dump(2) + "\n";
}

// Has no extension, because the same path serves to load the block as an asset; Generate adds
// ".json" for the file name.
std::string BlockPath(const BlockSpec& block) {
    return std::string(BlockContent::kBlockFolder) + "/" + block.key;
}

}  // namespace

// The order is part of the stored format, since component masks are numbered by it. Inserting,
// removing or moving an entry renumbers those after it, and block files generated earlier would no
// longer agree with the configuration. The list is built once, on the first call.
const std::vector<std::string>& BlockContent::SerializationTypes() {
    static const std::vector<std::string> types = {
        "engine.Transform",
        "engine.render.MeshFilter",
        "engine.render.MeshRenderer",
        "engine.physics.BoxCollider",
        "engine.physics.SphereCollider",
        "engine.physics.CapsuleCollider",
        "engine.physics.MeshCollider",
        "engine.physics.RigidBody",
        "engine.physics.FixedJoint",
        "engine.physics.HingeJoint",
        "engine.physics.CharacterJoint",
        "engine.physics.ConfigurableJoint",
        "engine.render.Light",
        "engine.render.SkinnedMeshRenderer",
        "engine.render.SpriteRenderer",
        "engine.render.TextMesh",
        "engine.render.TrailRenderer",
        "engine.render.ParticleSystemRenderer",
        "engine.fx.ParticleSystem",
        "engine.fx.Animator",
        "engine.fx.Animation",
        "Tavrin.Serialization.CustomBlockActiveZone",
        "Tavrin.Serialization.CustomBlockGeneration",
        "Tavrin.Entities.Node",
        "Tavrin.Entities.Text",
        "Tavrin.Application.Entities.Obstacle",
        "Tavrin.Application.Entities.Coin",
        "Tavrin.Application.Entities.Key",
        "Tavrin.Application.Entities.BoostAir",
        "Tavrin.Application.Entities.BoostGround",
        "Tavrin.Application.Entities.Drum",
        "Tavrin.Application.Entities.ChangeMechanicTrigger",
        "Tavrin.Application.Entities.ChangePositionXTrigger",
        "Tavrin.Application.Entities.ControllDisableTrigger",
        "Tavrin.Application.Entities.TriggerSlowmotionEnter",
        "Tavrin.Application.Entities.TriggerSlowmotionExit",
        "Tavrin.Application.Entities.VehicleBubble",
        "Tavrin.Application.Entities.IP_PlayAnimation",
        "Tavrin.Application.Entities.IP_PlayParticle",
        "Tavrin.Application.Entities.MaterialPropertyBlockHelper",
        "Tavrin.Application.Entities.NewRecordFlag",
        "Tavrin.Application.Entities.BlockStage",
        "Tavrin.Application.Entities.JointFix",
        "Tavrin.Application.Entities.PlanesWithLoopsSpawner",
        "Tavrin.Application.Entities.Block",
        "Tavrin.Application.Entities.BlockStart",
        "Tavrin.Application.Entities.BlockFinish",
        "Tavrin.Application.Entities.Box",
        "Tavrin.Application.Entities.RoadLimiter",
        "Tavrin.Application.Entities.Brakeable",
        "Tavrin.Application.Entities.BrakeablePart",
        "Tavrin.Application.Entities.BarrelPart",
        "Tavrin.Application.Entities.Window",
        "Tavrin.Application.Entities.RopeWindow",
        "Tavrin.Application.Entities.Mine",
        "Tavrin.Application.Entities.Barrel",
        "Tavrin.Application.Entities.AerostatSimple",
        "Tavrin.Application.Entities.AerostatWithBarrel",
        "Tavrin.Application.Entities.AerostatAsian",
    };
    return types;
}

// The block and material folders follow the constants that Generate builds its paths from. The
// model folder is a literal, so it doesn't move along if ShapeMeshes::kModelPath changes.
const std::vector<std::string>& BlockContent::OwnedFolders() {
    static const std::vector<std::string> folders = {
        std::string(kBlockFolder), std::string(BlockBuilder::kMaterialFolder), "Models/Blocks"};
    return folders;
}

// Files are written below staging as they are made, and the returned map holds the final texts.
// The main asset store is replaced during the call and is null afterwards, whatever it was before.
// Any failure in a block's writing or reading back is rethrown with the block's key.
ContentFiles BlockContent::Generate(const BlockDescription& description, const std::filesystem::path& staging,
                                    int layer) {
    ContentFiles files;
    files[std::string(ShapeMeshes::kModelPath) + ".mesh"] = ShapeMeshes::ModelText();
    for (const MaterialSpec& material : description.materials)
        files[std::string(BlockBuilder::kMaterialFolder) + "/" + material.name + ".mat"] =
            MaterialText(material);
    // The types first: masks are numbered by them. The pools follow once the blocks are known.
    SerializationRuntimeConfig config;
    config.serializationTypes = SerializationTypes();
    files[std::string(kConfigFile)] = Tavrin::Serialization::DataAssetText(config);
    // These must be on disk before the first block is built, because BlockBuilder loads meshes and
    // materials by resource path from the store opened on this folder.
    for (const auto& [file, text] : files) ContentSync::WriteFile(staging / file, text);

    engine::assets::AssetStore store(staging);
    engine::assets::AssetStore::SetMain(&store);
    // The destructor also runs when a block throws, so the main store doesn't stay set to a local
    // object after the function is left.
    struct ClearMain {
        ~ClearMain() { engine::assets::AssetStore::SetMain(nullptr); }
    } clearMain;
    engine::render::RegisterRenderLoaders(store);
    Tavrin::DataAssets::RegisterLoader(store);
    // Comes before the first Build, which throws for a world object or entity class that the type
    // tables don't know.
    Tavrin::Serialization::RegisterSerializerStartup();
    Tavrin::Serialization::RegisterBlockObjectTypes();

    // The builder puts its trees in the current world, so one must exist before the loop.
    engine::World world;
    std::map<std::string, int> poolSizes;  // mask text → most bare objects of that mask in one block
    for (const BlockSpec& block : description.blocks) {
        // A fresh map for each block, as its keys are addresses of objects in that block's tree.
        BlockWriter::PooledEntities entities;
        engine::SceneObject& root = BlockBuilder::Build(block, layer, entities);
        std::shared_ptr<SerializedBlockData> data;
        try {
            data = BlockWriter::FromTree(root, BlockBuilder::SizeOf(block), entities);
        } catch (const std::exception& error) {
            throw std::runtime_error("block " + block.key + ": " + error.what());
        }
        // From here on the keys in entities point at destroyed objects, and only data is used.
        // Clearing each tree at once also means that the world holds a single block at a time.
        engine::SceneObject::DestroyImmediate(&root);
        // Counted per block first, because a pool must serve the fullest block and not the sum of
        // them all. With 3 objects of a mask in one block and 5 in another, the pool size is 5,
        // not 8.
        std::map<std::string, int> perBlock;
        for (const auto& element : data->maskElementsData) ++perBlock[element.componentsMaskStr];
        // A mask seen for the first time starts at 0, so its first count is taken as it is.
        for (const auto& [mask, count] : perBlock) poolSizes[mask] = std::max(poolSizes[mask], count);
        const std::string file = BlockPath(block) + ".json";
        files[file] = BlockWriter::ToText(*data);
        ContentSync::WriteFile(staging / file, files[file]);
    }

    // What the tool wrote must prepare as the game prepares it.
    engine::assets::AssetStore written(staging);
    engine::assets::AssetStore::SetMain(&written);
    engine::render::RegisterRenderLoaders(written);
    Tavrin::DataAssets::RegisterLoader(written);
    for (const BlockSpec& block : description.blocks) {
        try {
            auto data =
                std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load(BlockPath(block)));
            // The cast gives null both when nothing was loaded and when the asset is of another
            // type, so one test covers the two.
            if (!data) throw std::runtime_error("the file is not a stored block");
            // Loading alone is not enough: data that parses but can't be initialised has to fail
            // here too.
            data->Initialize();
        } catch (const std::exception& error) {
            throw std::runtime_error("block " + block.key + " does not read back: " + error.what());
        }
    }

    // The largest count in one block is multiplied by kLiveBlocks, so a mask with 5 gets 5 *
    // kLiveBlocks. The map is sorted by mask text, which gives the entries a stable order from run
    // to run.
    for (const auto& [mask, count] : poolSizes)
        config.componentMasksData.push_back({mask, count * kLiveBlocks});
    // Replaces the first configuration text in the returned map. The copy in staging keeps the
    // component types without the pools, so callers should take the configuration from the map.
    files[std::string(kConfigFile)] = Tavrin::Serialization::DataAssetText(config);
    return files;
}

}  // namespace block_tool
