// Whole races as the headless game plays them: start-up, the autoplay's touches, generation, the
// physics steps and movement of the player and 20 bots, the managers; nothing is drawn. It has a
// binary of its own (tavrin-race-bench): the game's start-up owns the process's static state.
// Under `valgrind --tool=callgrind --collect-atstart=no` only the measured race is counted.
//
// The first races warm the pools (racers, their parts, blocks); the last one is measured. Frames
// that save the progress (a key picked up, the result) write a file and are counted apart. The
// frames a bot joins the race in must allocate nothing: the program fails when one does.

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "engine/core/time.h"
#include "framework/core/events.h"
#include "support/race_allocations.h"
#include "support/race_content.h"

namespace {

constexpr int kRaces = 5;
bool checkFailed = false;

void BM_HeadlessRace(benchmark::State& state) {
    static bool ran = false;
    for (auto _ : state) {
        if (ran) {
            state.SkipWithError("the game starts once per process");
            break;
        }
        ran = true;
        // Five start bots and fifteen that join along a 1,200-unit first level.
        const auto content =
            tavrin::test::MakeRaceContent("bench", TAVRIN_ASSET_DIR, 1200.f, [](auto& settings) {
                settings["startBotCount"] = 5;
                settings["additionalBotsCount"] = 15;
            });
        using Clock = std::chrono::steady_clock;
        Clock::time_point wallStart;
        double simStart = 0., simSeconds = 0., wallSeconds = 0.;
        std::int64_t frameStart = 0, frames = 0;
        int racesStarted = 0, racesFinished = 0;
        tavrin::test::RaceAllocations count, firstRace;
        auto started = Tavrin::Events::LevelStarted.Add([&](int) {
            count.Begin();
            if (++racesStarted != kRaces) return;
            wallStart = Clock::now();
            simStart = engine::Time::unscaledTime();
            frameStart = engine::Time::frameCount();
            CALLGRIND_TOGGLE_COLLECT;
        });
        auto frameEnd = Tavrin::Events::LateUpdate.Add([&] { count.CloseFrame(); });
        auto finished = Tavrin::Events::LevelFinished.Add([&](int) {
            count.End();
            if (++racesFinished == 1) firstRace = count;
            if (racesFinished != kRaces) return;
            CALLGRIND_TOGGLE_COLLECT;
            wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
            simSeconds = engine::Time::unscaledTime() - simStart;
            frames = engine::Time::frameCount() - frameStart;
        });
        app::Options options;
        options.headless = true;
        options.seed = 1;
        options.races = kRaces;
        options.assetDir = content.assets();
        options.dataDir = content.data();
        const int code = app::Run(options);
        Tavrin::Events::LevelStarted -= started;
        Tavrin::Events::LateUpdate -= frameEnd;
        Tavrin::Events::LevelFinished -= finished;
        std::filesystem::remove_all(content.root);
        if (code != 0 || frames == 0) {
            checkFailed = true;
            state.SkipWithError("the races did not finish");
            break;
        }
        const auto perFrame = [&](double value) { return value / static_cast<double>(frames); };
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["us_per_frame"] = perFrame(wallSeconds * 1e6);
        state.counters["sim_s_per_wall_s"] = simSeconds / wallSeconds;
        state.counters["sim_seconds"] = simSeconds;
        state.counters["allocs_per_frame"] = perFrame(static_cast<double>(count.allocations));
        state.counters["allocs"] = static_cast<double>(count.allocations);
        state.counters["allocating_frames"] = count.allocatingFrames;
        state.counters["save_frames"] = count.saveFrames;
        state.counters["save_allocs"] = static_cast<double>(count.saveAllocations);
        state.counters["spawn_frames"] = count.spawnFrames;
        state.counters["spawn_allocs"] = static_cast<double>(count.spawnAllocations);
        state.counters["cold_race_allocs"] = static_cast<double>(firstRace.allocations);
        if (count.spawnAllocations > 0 || count.spawnFrames == 0) {
            checkFailed = true;
            const std::string failure = "FAILED: " + std::to_string(count.spawnFrames) +
                                        " bot spawns in the warm race allocated " +
                                        std::to_string(count.spawnAllocations) + " times";
            state.SetLabel(failure.c_str());
        }
    }
}
BENCHMARK(BM_HeadlessRace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return checkFailed ? 1 : 0;
}
