#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/physics/joint.h"
#include "framework/core/data_asset.h"
#include "framework/managers/pools_manager.h"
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

// 21 types take three bytes; only trailing zero bytes are dropped from the text.
TEST_F(ShippedBlocks, MaskTextKeepsLeadingZeroBytes) {
    using Tavrin::Serialization::ComponentsMask;
    EXPECT_EQ(ComponentsMask::BytesInMask(), 7);  // 54 types
    ComponentsMask mask;
    mask.Add(typeid(engine::physics::HingeJoint));  // type 9: bit 1 of byte 1
    EXPECT_EQ(mask.ToString(), "\u0100\u0102");
    mask.Add(typeid(engine::Transform));
    EXPECT_EQ(mask.ToString(), "\u0101\u0102");
    EXPECT_EQ(ComponentsMask(mask.ToString()).GetContainedTypes().size(), 2u);
}

}  // namespace
