#include <benchmark/benchmark.h>

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

// A headless world with a deterministic loop, as the game runs without a window.
struct HeadlessLoop {
    HeadlessLoop() { engine::Time::Reset(); }
    engine::World world;
    engine::HeadlessPlatform platform;
    engine::MainLoop loop{world, platform, [] {
                              engine::LoopSettings settings;
                              settings.deterministic = true;
                              return settings;
                          }()};
};

// One frame of a loop with nothing in it: the fixed cost every frame pays.
void BM_EmptyFrame(benchmark::State& state) {
    HeadlessLoop headless;
    for (auto _ : state) headless.loop.RunFrame();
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
    HeadlessLoop headless;
    for (int i = 0; i < state.range(0); ++i) engine::SceneObject::Create("o")->AddComponent<Spinner>();
    for (auto _ : state) headless.loop.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(100)->Arg(1000);

}  // namespace
