#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "framework/core/data_asset.h"
#include "framework/managers/pools_manager.h"
#include "game/layers.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/shipped_world.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializers_manager.h"

namespace {

using Tavrin::Serialization::CustomBlockActiveZone;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;
using Tavrin::Serialization::SerializersManager;

// Every block the game ships, over the game's own asset folder and configuration.
class ShippedBlocks : public ::testing::Test {
  protected:
    ShippedWorld scene;
    engine::assets::AssetStore& store = scene.store;
};

TEST_F(ShippedBlocks, EveryBlockPreparesAndAssemblesWithAnActiveZone) {
    const auto blocks = Tavrin::DataAssets::LoadAll("Data/Blocks");
    ASSERT_GE(blocks.size(), 9u);
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    for (const auto& asset : blocks) {
        SCOPED_TRACE(asset->path());
        auto block = std::dynamic_pointer_cast<SerializedBlockData>(asset);
        ASSERT_NE(block, nullptr);
        ASSERT_NO_THROW(block->Initialize());
        EXPECT_GT(block->size.z, 0.f) << "generation advances by the length";
        PoolableBlock& live = PoolableBlock::Create({0, 0, 0}, *block);
        ASSERT_NE(live.root(), nullptr);
        EXPECT_NE(live.root()->object().GetComponentInChildren<CustomBlockActiveZone>(true), nullptr);
        live.Dispose();
    }
}

// The key block's two lights come from their pool as their template makes them, glowing as soon
// as they are laid, and go back with the block.
TEST_F(ShippedBlocks, TheKeyBlockLaysItsLightsFromTheirPool) {
    using Tavrin::Application::Entities::AsianLight;
    auto block =
        std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/Track/key"));
    ASSERT_NE(block, nullptr);
    block->Initialize();
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    PoolableBlock& live = PoolableBlock::Create({0, 0, 250}, *block);
    ASSERT_EQ(live.nodePoolElements().size(), 2u);
    for (Tavrin::Entities::Node* light : live.nodePoolElements()) {
        ASSERT_NE(dynamic_cast<AsianLight*>(light), nullptr);
        EXPECT_TRUE(light->isCreated());
        EXPECT_EQ(light->object().parent(), &live.root()->object());
        EXPECT_NEAR(std::abs(light->transform().position().x), 3.f, 1e-4f);
        EXPECT_NEAR(light->transform().position().z, 280.f, 1e-4f);
        EXPECT_TRUE(light->GetComponent<engine::fx::ParticleSystem>()->isPlaying());
    }
    auto& pool = Tavrin::Managers::PoolsManager::GetPool<AsianLight>();
    EXPECT_EQ(pool.count(), 2);
    live.Dispose();
    EXPECT_EQ(pool.count(), 0);
}

// Every stored key is one its record reads, so a hand-edited block cannot carry a key that is ignored.
TEST_F(ShippedBlocks, StoredValuesUseOnlyKeysTheirRecordsRead) {
    for (const std::string& path : store.List("Data/Blocks")) {
        const nlohmann::json file = nlohmann::json::parse(store.Text(path));
        for (const auto& element : file["maskElementsData"]) {
            for (const auto& component : element["componentsInfo"]) {
                const std::string name = component["componentName"];
                const nlohmann::json known =
                    nlohmann::json::parse(SerializersManager::Create(name)->WriteJson());
                for (const auto& [key, value] : component["values"].items())
                    EXPECT_TRUE(known.contains(key)) << path << ": " << name << " has no key " << key;
            }
        }
    }
}

// Along every lane of the track a racer riding the ground starts its ground ray above whatever
// comes next. A ray that starts inside a piece of ground finds none of its faces: a bot without
// its collider would run into the piece and sink through the track.
TEST_F(ShippedBlocks, NoPieceOfGroundRisesAcrossARacersGroundRay) {
    namespace physics = engine::physics;
    // A racer rides this far above the ground; its ground ray starts this far above the racer.
    constexpr float kRide = 0.52f;
    constexpr float kRayLift = 1.f;
    // The racing lanes lie within the floor's 18 units; the step is shorter than a racer's step.
    constexpr float kLaneHalfWidth = 8.f;
    constexpr float kLaneStep = 1.f;
    constexpr float kStep = 0.25f;
    Tavrin::Application::NameGameLayers();
    const std::uint32_t ground = engine::Layers::GetMask({"Ground"});
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    const auto blocks = Tavrin::DataAssets::LoadAll("Data/Blocks");
    ASSERT_GE(blocks.size(), 9u);
    std::vector<physics::Collider*> inside;
    for (const auto& asset : blocks) {
        auto block = std::dynamic_pointer_cast<SerializedBlockData>(asset);
        ASSERT_NE(block, nullptr);
        block->Initialize();
        PoolableBlock& live = PoolableBlock::Create({0, 0, 0}, *block);
        physics::SyncTransforms();
        const float above = block->size.y + 20.f;
        int faults = 0;
        for (float x = -kLaneHalfWidth; x <= kLaneHalfWidth && faults == 0; x += kLaneStep) {
            bool onGround = false;
            float previous = 0.f;
            for (float z = 0.f; z <= block->size.z && faults == 0; z += kStep) {
                physics::RaycastHit hit;
                const bool here = physics::Raycast({x, above, z}, {0, -1, 0}, hit, above * 2.f, ground,
                                                   physics::QueryTriggers::Ignore);
                if (onGround) {
                    inside.clear();
                    const glm::vec3 start(x, previous + kRide + kRayLift, z);
                    if (physics::OverlapSphere(start, 0.01f, inside, ground, physics::QueryTriggers::Ignore) >
                        0) {
                        ++faults;
                        ADD_FAILURE() << asset->path() << ": piece " << inside.front()->object().name()
                                      << " rises across the ground ray at x " << x << ", z " << z
                                      << " (the ground before it is at y " << previous << ")";
                    }
                }
                onGround = here;
                previous = hit.point.y;
            }
        }
        live.Dispose();
    }
}

// A level's race ends where its blocks end: past them there is no ceiling and no fall test.
TEST_F(ShippedBlocks, EveryLevelEndsWhereItsBlocksEnd) {
    int levels = 0;
    for (const std::string& path : store.List("Locations")) {
        const nlohmann::json level = nlohmann::json::parse(store.Text(path));
        if (level.value("type", "") != "Tavrin.Application.Settings.Level") continue;
        ++levels;
        double end = 0.;
        for (const std::string block : level["data"]) {
            const nlohmann::json stored = nlohmann::json::parse(store.Text(block));
            end += stored["size"][2].get<double>();
            // A generation marker moves the next block on by its shift.
            for (const auto& element : stored["maskElementsData"])
                for (const auto& component : element["componentsInfo"])
                    if (component["componentName"] == "CustomBlockGeneration")
                        end += component["values"]["position"][2].get<double>();
        }
        EXPECT_NEAR(level["distance"].get<double>(), end, 0.01) << path << ": its blocks end at z " << end;
    }
    EXPECT_GE(levels, 16);
}

// 21 types take three bytes; only trailing zero bytes are dropped from the text.
TEST_F(ShippedBlocks, MaskTextKeepsLeadingZeroBytes) {
    using Tavrin::Serialization::ComponentsMask;
    EXPECT_EQ(ComponentsMask::BytesInMask(), 8);  // 59 types
    ComponentsMask mask;
    mask.Add(typeid(engine::physics::HingeJoint));  // type 9: bit 1 of byte 1
    EXPECT_EQ(mask.ToString(), "\u0100\u0102");
    mask.Add(typeid(engine::Transform));
    EXPECT_EQ(mask.ToString(), "\u0101\u0102");
    EXPECT_EQ(ComponentsMask(mask.ToString()).GetContainedTypes().size(), 2u);
}

}  // namespace
