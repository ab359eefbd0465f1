// A whole race as the headless game plays it: start-up, the autoplay's touches, generation, the
// physics steps and movement of the player and 20 bots, the managers; nothing is drawn. It has a
// binary of its own (tavrin-race-bench): the game's start-up owns the process's static state.
// Under `valgrind --tool=callgrind --collect-atstart=no` only the race itself is counted.

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <filesystem>

#include "app/startup.h"
#include "engine/core/time.h"
#include "framework/core/events.h"
#include "support/allocation_counter.h"
#include "support/race_content.h"

namespace {

void BM_HeadlessRace(benchmark::State& state) {
    static bool ran = false;
    for (auto _ : state) {
        if (ran) {
            state.SkipWithError("the game starts once per process");
            break;
        }
        ran = true;
        // Five start bots and fifteen that join along a 1,200-unit level.
        const auto content =
            tavrin::test::MakeRaceContent("bench", TAVRIN_ASSET_DIR, 1200.f, [](auto& settings) {
                settings["startBotCount"] = 5;
                settings["additionalBotsCount"] = 15;
            });
        using Clock = std::chrono::steady_clock;
        Clock::time_point wallStart;
        double simStart = 0., simSeconds = 0., wallSeconds = 0.;
        std::int64_t frameStart = 0, frames = 0;
        std::size_t allocationStart = 0, allocations = 0;
        auto started = Tavrin::Events::LevelStarted.Add([&](int) {
            wallStart = Clock::now();
            simStart = engine::Time::unscaledTime();
            frameStart = engine::Time::frameCount();
            allocationStart = tavrin::test::AllocationCount();
            CALLGRIND_TOGGLE_COLLECT;
        });
        auto finished = Tavrin::Events::LevelFinished.Add([&](int) {
            CALLGRIND_TOGGLE_COLLECT;
            allocations = tavrin::test::AllocationCount() - allocationStart;
            wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
            simSeconds = engine::Time::unscaledTime() - simStart;
            frames = engine::Time::frameCount() - frameStart;
        });
        app::Options options;
        options.headless = true;
        options.seed = 1;
        options.races = 1;
        options.assetDir = content.assets();
        options.dataDir = content.data();
        const int code = app::Run(options);
        Tavrin::Events::LevelStarted -= started;
        Tavrin::Events::LevelFinished -= finished;
        std::filesystem::remove_all(content.root);
        if (code != 0 || frames == 0) {
            state.SkipWithError("the race did not finish");
            break;
        }
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["us_per_frame"] = wallSeconds * 1e6 / static_cast<double>(frames);
        state.counters["sim_s_per_wall_s"] = simSeconds / wallSeconds;
        state.counters["sim_seconds"] = simSeconds;
        // Bot spawns included: a race in its steady state allocates nothing.
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
        state.counters["allocs"] = static_cast<double>(allocations);
    }
}
BENCHMARK(BM_HeadlessRace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
