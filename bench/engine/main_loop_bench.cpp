#include <benchmark/benchmark.h>

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

// One frame of a loop with nothing in it: the fixed cost every frame pays.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Time::Reset();
    engine::World world;
    engine::HeadlessPlatform platform;
    engine::LoopSettings settings;
    settings.deterministic = true;
    engine::MainLoop loop(world, platform, settings);
    for (auto _ : state) loop.RunFrame();
}
BENCHMARK(BM_EmptyFrame);

struct Spinner : engine::Component {
    Spinner() { Wants(engine::kUpdate | engine::kLateUpdate); }
    void Update() override {
        transform().SetLocalPosition(transform().localPosition() + glm::vec3(0, 0, 0.1f));
    }
    void LateUpdate() override { benchmark::DoNotOptimize(transform().position()); }
};

// A frame with N updating objects, to see the per-component cost of the lifecycle dispatch.
void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    engine::Time::Reset();
    engine::World world;
    engine::HeadlessPlatform platform;
    engine::LoopSettings settings;
    settings.deterministic = true;
    engine::MainLoop loop(world, platform, settings);
    for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("o")->AddComponent<Spinner>();
    for (auto _ : state) loop.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000);

}  // namespace
