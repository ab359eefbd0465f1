#include <benchmark/benchmark.h>

#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/render_assets.h"
#include "framework/core/data_asset.h"
#include "framework/managers/pools_manager.h"
#include "game/world/generation/blocks_controller.h"
#include "game/world/generation/generation_anchor.h"
#include "game/world/generation/jetpack_blocks_controller.h"
#include "game/world/managers/data_manager.h"
#include "game/world/serialization/registration.h"
#include "serializer/components_mask.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer/resources_manager.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/serialized_block_data.h"
#include "serializer/startup.h"
#include "support/allocation_counter.h"

namespace {

namespace Generation = Tavrin::Application::Generation;
using Tavrin::Application::Managers::DataManager;
using Tavrin::Serialization::SerializedBlockData;

// A race's track over the game's own blocks, built for one run and taken down after it, so the
// process-wide pools are clean for the benchmarks that follow.
struct Track {
    engine::World world;
    engine::assets::AssetStore store{TAVRIN_ASSET_DIR};
    Generation::BlocksController main;
    Generation::JetpackBlocksController jetpack{main};
    engine::SceneObject* anchor = nullptr;

    Track() {
        engine::assets::AssetStore::SetMain(&store);
        engine::render::RegisterRenderLoaders(store);
        Tavrin::DataAssets::RegisterLoader(store);
        Tavrin::Serialization::RegisterSerializerStartup();
        // The shipped blocks carry world objects: their classes and records must be known first.
        Tavrin::Serialization::RegisterBlockObjectTypes();
        Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
        std::vector<std::string> level{"Data/Blocks/Start/start.glider"};
        for (int i = 0; i < 4; ++i)
            for (const char* name : {"hills", "canyon", "ramps", "bridge", "rings", "drums"})
                level.push_back(std::string("Data/Blocks/Track/") + name);
        DataManager::LoadData(level, "Data/Blocks/Jetpack/Meadow");
        DataManager::InitData();
        anchor = engine::SceneObject::Create("anchor");
        Generation::GenerationAnchor::Follow(&anchor->transform());
    }
    ~Track() {
        jetpack.Reset();
        main.Reset();
        Generation::GenerationAnchor::Follow(nullptr);
        DataManager::Reset();
        Tavrin::Managers::MaskedPoolsManager::Reset();
        Tavrin::Managers::ComponentControllersManager::Reset();
        Tavrin::Serialization::ComponentsMask::Reset();
        Tavrin::Serialization::SerializationConfigManager::Reset();
        Tavrin::Serialization::ResourcesManager::Reset();
        // The block pool's elements die with this world: the pool is made again, empty, for the
        // block benchmarks that run after this one.
        Tavrin::Managers::PoolsManager::Reset();
        Tavrin::Managers::PoolsManager::RegisterTemplate(
            {Tavrin::Serialization::PoolableBlock::kClassName, [] {
                 engine::SceneObject* object = engine::SceneObject::Create("PoolableBlock");
                 object->SetActive(false);
                 return static_cast<Tavrin::Entities::Node*>(
                     &object->AddComponent<Tavrin::Serialization::PoolableBlock>());
             }});
        engine::assets::AssetStore::SetMain(nullptr);
    }

    // One race frame of the generation: the anchor moves, blocks are laid ahead and cleared behind.
    void Frame(float step) {
        anchor->transform().SetPosition(anchor->transform().position() + glm::vec3(0, 0, step));
        main.Generate();
        jetpack.Generate();
        main.Clear();
        jetpack.Clear();
        world.RunStarts();
        world.FlushDestroyed();
    }
};

// A race at 40 units per second and 60 frames per second, 400 units laid ahead: the level's blocks,
// then the finish blocks cycling. Most frames only test the distances; every few dozen a block is
// laid and one disposed.
void BM_GenerationFrame(benchmark::State& state) {
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::warn);  // the per-block lines would time the console
    {
        Track track;
        const float step = 40.f / 60.f;
        track.main.Generate();
        // Warm up past the level into the cycling finish blocks, so every pool has served each role.
        for (int i = 0; i < 6000; ++i) track.Frame(step);
        std::size_t allocations = 0;
        for (auto _ : state) {
            const std::size_t before = tavrin::test::AllocationCount();
            track.Frame(step);
            allocations += tavrin::test::AllocationCount() - before;
        }
        state.counters["allocs/frame"] =
            benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    }
    spdlog::set_level(level);
}
BENCHMARK(BM_GenerationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
