#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/render_assets.h"
#include "engine/tween/tweens.h"
#include "framework/core/data_asset.h"
#include "framework/core/events.h"
#include "game/world/serialization/registration.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"
#include "serializer/startup.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

// The repository's asset folder, found from this file.

// The game's own blocks over the source asset folder; colliders join the physics world as in the race.
// One for the process: the pools and their objects outlive every benchmark run, as in the game.
struct Blocks {
    static Blocks& Shared() {
        static Blocks* blocks = new Blocks();
        return *blocks;
    }

    engine::World world;
    engine::assets::AssetStore store{TAVRIN_ASSET_DIR};
    Blocks() {
        engine::assets::AssetStore::SetMain(&store);
        engine::render::RegisterRenderLoaders(store);
        Tavrin::DataAssets::RegisterLoader(store);
        Tavrin::Serialization::RegisterSerializerStartup();
        // Shipped blocks carry world objects: their classes and records must be known first.
        Tavrin::Serialization::RegisterBlockObjectTypes();
        Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
        // The game lays blocks only once start-up has raised ApplicationLoaded.
        Tavrin::Events::MarkStartUpLoaded(true);
    }
    std::shared_ptr<SerializedBlockData> Load(std::string_view path) {
        return std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load(path));
    }
    void Frame() {
        world.RunStarts();
        engine::physics::Step(1.f / 60.f);
        world.RunUpdate();
        world.RunLateUpdate();
        // The coins' spin tweens are killed on disposal and swept here, as each race frame does.
        engine::tween::Update(1.f / 60.f, 1.f / 60.f);
        world.FlushDestroyed();
    }
};

// Preparing the blocks of a level: every component record parsed and its assets looked up.
void BM_PrepareLevelBlocks(benchmark::State& state) {
    Blocks& blocks = Blocks::Shared();
    std::vector<std::shared_ptr<SerializedBlockData>> level;
    for (const char* path :
         {"Data/Blocks/Start/start.glider", "Data/Blocks/Track/hills", "Data/Blocks/Track/canyon",
          "Data/Blocks/Track/ramps", "Data/Blocks/Track/bridge", "Data/Blocks/Track/rings",
          "Data/Blocks/Track/drums", "Data/Blocks/Track/canyon", "Data/Blocks/Track/hills"})
        level.push_back(blocks.Load(path));
    for (auto _ : state)
        for (auto& block : level) block->Initialize();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(level.size()));
}
BENCHMARK(BM_PrepareLevelBlocks)->Unit(benchmark::kMicrosecond);

// The blocks the game ships: the track's, the starts' and a location's finish flights. The key
// block is left out: its light comes from a pool that only the whole game's start-up builds.
constexpr const char* kShippedBlocks[] = {
    "Data/Blocks/Track/canyon",
    "Data/Blocks/Track/balloons",
    "Data/Blocks/Track/bridge",
    "Data/Blocks/Track/bubble",
    "Data/Blocks/Track/crates",
    "Data/Blocks/Track/drums",
    "Data/Blocks/Track/gap",
    "Data/Blocks/Track/hills",

    "Data/Blocks/Track/lane",
    "Data/Blocks/Track/mines",
    "Data/Blocks/Track/ramps",
    "Data/Blocks/Track/rings",
    "Data/Blocks/Track/windows",
    "Data/Blocks/Start/start.glider",
    "Data/Blocks/Start/start.parachute",
    "Data/Blocks/Start/start.run",
    "Data/Blocks/Jetpack/Meadow/finish.a",
    "Data/Blocks/Jetpack/Meadow/finish.b",
};

// One lay and its disposal, kept out of line so a profiler can collect just this
// (valgrind --tool=callgrind --toggle-collect='*LayAndDispose*').
[[gnu::noinline]] void LayAndDispose(const SerializedBlockData& block) {
    PoolableBlock::Create({0, 0, 100}, block).Dispose();
}

// Laying and disposing one shipped block from warm pools, with a frame between as in the race;
// the argument picks the block (0 is the canyon), the label names it.
void BM_AssembleAndDisposeBlock(benchmark::State& state) {
    Blocks& blocks = Blocks::Shared();
    const char* path = kShippedBlocks[state.range(0)];
    state.SetLabel(path);
    auto block = blocks.Load(path);
    block->Initialize();
    for (int i = 0; i < 3; ++i) {
        PoolableBlock::Create({0, 0, 100}, *block).Dispose();
        blocks.Frame();
    }
    std::size_t allocations = 0;
    std::uint64_t entries = 0;
    for (auto _ : state) {
        const std::size_t before = tavrin::test::AllocationCount();
        const std::uint64_t entriesBefore = engine::physics::broadphaseEntries();
        LayAndDispose(*block);
        allocations += tavrin::test::AllocationCount() - before;
        entries += engine::physics::broadphaseEntries() - entriesBefore;
        state.PauseTiming();
        blocks.Frame();
        state.ResumeTiming();
    }
    state.counters["allocs/block"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Objects filed in Bullet's broadphase: ideally one for each collider and body the block has on.
    state.counters["entries/block"] =
        benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AssembleAndDisposeBlock)
    ->DenseRange(0, static_cast<int>(std::size(kShippedBlocks)) - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
