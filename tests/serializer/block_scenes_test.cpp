#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/managers/pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer_fixture.h"

namespace {

using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

// One scene of the fixtures' block, torn down without clearing any manager by hand: the pools of
// blocks, of bare objects and the component tables stay for the process, as they do across the
// levels of a run and across the test cases of one binary.
struct Scene {
    engine::World world;
    engine::assets::AssetStore store{std::string(TAVRIN_TEST_FIXTURES) + "/../serializer/fixtures"};
    Scene() {
        engine::assets::AssetStore::SetMain(&store);
        engine::render::RegisterRenderLoaders(store);
        Tavrin::DataAssets::RegisterLoader(store);
        Tavrin::Serialization::RegisterSerializerStartup();
    }
    ~Scene() { engine::assets::AssetStore::SetMain(nullptr); }
    std::shared_ptr<SerializedBlockData> Prepared() {
        auto block =
            std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/straight"));
        block->Initialize();
        return block;
    }
};

class BlockScenesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Tavrin::Managers::PoolsManager::Reset();
        Tavrin::Managers::MaskedPoolsManager::Reset();
        Tavrin::Managers::ComponentControllersManager::Reset();
        Tavrin::Serialization::ComponentsMask::Reset();
        Tavrin::Serialization::SerializationConfigManager::Reset();
        Tavrin::Serialization::ResourcesManager::Reset();
    }
};

TEST_F(BlockScenesTest, EachSceneLaysItsBlocksFromObjectsOfItsOwn) {
    std::shared_ptr<SerializedBlockData> fromEarlierScene;
    for (int round = 0; round < 3; ++round) {
        Scene scene;
        auto data = scene.Prepared();
        // Twice, so the pool hands out an element it made in this scene and took back.
        for (float z : {10.f, 40.f}) {
            PoolableBlock& block = PoolableBlock::Create({0, 0, z}, *data);
            EXPECT_EQ(&block.object().world(), &scene.world) << round;
            ASSERT_NE(block.root(), nullptr);
            EXPECT_EQ(&block.root()->object().world(), &scene.world) << round;
            EXPECT_EQ(block.root()->object().GetChild(0)->name(), "floor");
            block.Dispose();
        }
        if (fromEarlierScene) {
            // Its pools ended with their scene: laying it fails instead of reaching freed objects.
            EXPECT_FALSE(fromEarlierScene->isPrepared());
            EXPECT_THROW(PoolableBlock::Create(*fromEarlierScene), Tavrin::Exception);
        }
        fromEarlierScene = data;
    }
}

}  // namespace
