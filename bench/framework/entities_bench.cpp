/*
 * Measures two costs of entities: advancing many looping tween sequences, and taking nodes from a
 * pool and disposing them. Both benchmarks warm up first, then count allocations over a fixed
 * number of frames or rounds, and last time the same work. The tween state is process-wide, so
 * each resets it before use.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/pools/pool.h"
#include "support/allocation_counter.h"

namespace {

namespace tw = engine::tween;
using Tavrin::Pool;
using Tavrin::Entities::Node;
using Tavrin::Entities::Tweener;

constexpr float kFrame = 1.f / 60.f;

// Every entity runs a looping chain of three tweens built through its own builders.
void BM_TweenerSequences(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    tw::Reset();
    // Room for one sequence and three tweens per entity: 10,000 and 30,000 at the registered size.
    tw::Reserve({count, count * 3});
    engine::World world;
    std::vector<Tweener*> entities;
    entities.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Tweener& e = engine::SceneObject::Create("entity")->AddComponent<Tweener>();
        // Played in turn, the steps take 0.4 + 0.3 + 0.5 = 1.2 s, or 72 frames, before Yoyo turns
        // them back.
        e.Sequence({e.MoveByLocal(0.4f, glm::vec3(0.f, 1.f, 0.f)).SetEase(tw::Ease::OutBack),
                    e.ScaleBy(0.3f, 0.2f), e.RotateByLocal(0.5f, 45.f), e.Loops(tw::LoopType::Yoyo)});
        entities.push_back(&e);
    }
    // 120 frames are 2 s, so each sequence has passed its first turn at 1.2 s before the count
    // starts.
    for (int i = 0; i < 120; ++i) tw::Update(kFrame, kFrame);

    // Counted apart from the timed loop, which the benchmark library's own bookkeeping shares.
    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 600; ++i) tw::Update(kFrame, kFrame);
    state.counters["allocs_in_600_frames"] = static_cast<double>(tavrin::test::AllocationCount() - before);
    for (auto _ : state) {
        tw::Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["sequences"] = tw::ActiveCount();
    state.SetItemsProcessed(state.iterations() * count);
    // Drops the sequences while their entities still exist: the world is destroyed only when the
    // function returns.
    tw::Reset();
}
BENCHMARK(BM_TweenerSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Pooled : public Node, public Tavrin::Entities::IPoolable {
  public:
    // As many as one round takes; keep the two numbers equal when changing either.
    int GetPoolStartElementsCount() const override { return 1000; }
};

Node* MakePooled() {
    engine::SceneObject* object = engine::SceneObject::Create("pooled");
    Node& node = object->AddComponent<Pooled>();
    object->SetActive(false);
    return &node;
}

// A round hands out 1,000 elements (created and subscribed) and disposes them all again.
void BM_PoolCreateDispose(benchmark::State& state) {
    tw::Reset();
    engine::World world;
    Pool pool(*MakePooled(), &MakePooled);
    std::vector<Node*> live;
    live.reserve(1000);
    const auto round = [&] {
        for (int i = 0; i < 1000; ++i) live.push_back(&pool.Create());
        world.RunStarts();  // as the frame does; elements start once
        // Walks its own list, so disposing may change the pool's lists without upsetting this
        // loop. The clear below keeps the vector's capacity for the next round.
        for (Node* node : live) node->Dispose();
        live.clear();
    };
    round();  // lists reach their size once

    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 20; ++i) round();
    state.counters["allocs_in_20_rounds"] = static_cast<double>(tavrin::test::AllocationCount() - before);
    for (auto _ : state) {
        round();
        benchmark::ClobberMemory();
    }
    state.counters["capacity"] = pool.capacity();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PoolCreateDispose)->Unit(benchmark::kMicrosecond);

}  // namespace
