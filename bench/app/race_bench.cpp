// Whole races as the headless game plays them: start-up, the autoplay's touches, generation, the
// physics steps and movement of the player and 20 bots, the managers; nothing is drawn. It has a
// binary of its own (tavrin-race-bench): the game's start-up owns the process's static state.
// Under `valgrind --tool=callgrind --collect-atstart=no` only the measured race is counted.
//
// The first race warms the pools (racers, their parts, blocks, effects, rockets); the fifth is
// timed. Every race after the first must allocate nothing, bot spawns included, counted at the
// malloc level (the physics and audio libraries' own allocations included): the program fails
// when one does. Frames that save the progress (a key picked up, the result) write a file and are
// counted apart.
//
//   tavrin-race-bench [--track=shipped|bare|dressed] [--allocation-stacks] [benchmark flags]
// --allocation-stacks writes the call stack of each allocation in a warm race to stderr (pipe it
// through c++filt).
// shipped (the default): the shipped levels, the first cut to 1,200 units. bare and dressed play
// every race on one track of about 1,110 units from the glider start: bare on floors alone, dressed
// on every shipped block with world objects in turn (coins, boosts, the key, the gap's triggers,
// the bubble, the lane guide, crates, windows, mines, balloons with barrels), so each kind is on
// the track ahead of the camera in its turn and their particles play.

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "engine/core/time.h"
#include "engine/fx/detail/enabled_list.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/detail/bullet_memory.h"
#include "framework/core/events.h"
#include "support/race_allocations.h"
#include "support/race_content.h"

namespace {

// Seven races: the rocket is offered from the third, so the warm ones fire several rounds of it.
constexpr int kRaces = 7;
constexpr int kTimedRace = 5;
bool checkFailed = false;
bool allocationStacks = false;

enum class Track { Shipped, Bare, Dressed };
Track track = Track::Shipped;

constexpr const char* kBareBlocks[] = {"Track/drums"};  // floors and two plain drums, no world object
constexpr const char* kDressedBlocks[] = {"Track/hills",   "Track/canyon", "Track/ramps",   "Track/bridge",
                                          "Track/rings",   "Track/key",    "Track/gap",     "Track/bubble",
                                          "Track/lane",    "Track/crates", "Track/windows", "Track/mines",
                                          "Track/balloons"};
constexpr float kTrackLength = 1050.f;  // beyond the start block

// How far a stored block moves the track on: its length plus its generation marker's shift.
float BlockLength(const std::filesystem::path& assets, const std::string& block) {
    nlohmann::json stored;
    std::ifstream(assets / ("Data/Blocks/" + block + ".json")) >> stored;
    float length = stored["size"][2];
    for (const auto& element : stored["maskElementsData"])
        for (const auto& component : element["componentsInfo"])
            if (component["componentName"] == "CustomBlockGeneration")
                length += component["values"]["position"][2].get<float>();
    return length;
}

// Every level becomes the chosen track, so every race is on it and its pools warm.
void LayTrack(const tavrin::test::RaceContent& content, std::span<const char* const> blocks) {
    const std::filesystem::path assets(content.assets());
    nlohmann::json data = {"Data/Blocks/Start/start.glider"};
    float distance = BlockLength(assets, "Start/start.glider");
    for (std::size_t i = 0; distance < kTrackLength + BlockLength(assets, "Start/start.glider"); ++i) {
        const std::string block = blocks[i % blocks.size()];
        data.push_back("Data/Blocks/" + block);
        distance += BlockLength(assets, block);
    }
    for (const char* location : {"Meadow", "Canyon", "Glacier"})
        for (const auto& level :
             std::filesystem::directory_iterator(assets / "Locations" / location / "Levels"))
            tavrin::test::RewriteJson(level.path(), [&](nlohmann::json& json) {
                json["data"] = data;
                json["startVehicle"] = "Glider";
                json["distance"] = distance;
            });
}

// The particle systems playing this frame and their live particles, read without allocating.
struct ParticleLoad {
    double playing = 0., particles = 0.;
    void Sample() {
        for (const engine::fx::ParticleSystem* system :
             engine::fx::detail::EnabledList<engine::fx::ParticleSystem>::items()) {
            if (!system->isPlaying()) continue;
            playing += 1.;
            particles += system->particleCount();
        }
    }
};

// The races after the first, summed.
struct WarmAllocations {
    tavrin::test::RaceAllocations races;
    std::int64_t frames = 0;
    std::int64_t frameStart = 0;
    void Add(const tavrin::test::RaceAllocations& race, std::int64_t frameEnd) {
        races.allocations += race.allocations;
        races.allocatingFrames += race.allocatingFrames;
        races.spawnAllocations += race.spawnAllocations;
        races.spawnFrames += race.spawnFrames;
        frames += frameEnd - frameStart;
    }
};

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
        if (track == Track::Bare) LayTrack(content, kBareBlocks);
        if (track == Track::Dressed) LayTrack(content, kDressedBlocks);
        using Clock = std::chrono::steady_clock;
        Clock::time_point wallStart;
        double simStart = 0., simSeconds = 0., wallSeconds = 0.;
        std::int64_t frameStart = 0, frames = 0;
        int racesStarted = 0, racesFinished = 0;
        tavrin::test::RaceAllocations count, firstRace, timedRace;
        WarmAllocations warm;
        ParticleLoad load;
        bool measuring = false;
        auto started = Tavrin::Events::LevelStarted.Add([&](int) {
            count.Begin();
            if (allocationStacks && racesStarted > 0) count.WriteStacks(true);
            warm.frameStart = engine::Time::frameCount();
            if (++racesStarted != kTimedRace) return;
            wallStart = Clock::now();
            simStart = engine::Time::unscaledTime();
            frameStart = engine::Time::frameCount();
            measuring = true;
            CALLGRIND_TOGGLE_COLLECT;
        });
        auto frameEnd = Tavrin::Events::LateUpdate.Add([&] {
            if (measuring) load.Sample();
            count.CloseFrame();
        });
        auto finished = Tavrin::Events::LevelFinished.Add([&](int) {
            count.End();
            if (++racesFinished == 1)
                firstRace = count;
            else
                warm.Add(count, engine::Time::frameCount());
            if (racesFinished != kTimedRace) return;
            timedRace = count;
            measuring = false;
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
        if (code != 0 || frames == 0 || racesFinished != kRaces) {
            checkFailed = true;
            state.SkipWithError("the races did not finish");
            break;
        }
        const auto perFrame = [&](double value) { return value / static_cast<double>(frames); };
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["us_per_frame"] = perFrame(wallSeconds * 1e6);
        state.counters["sim_s_per_wall_s"] = simSeconds / wallSeconds;
        state.counters["sim_seconds"] = simSeconds;
        state.counters["allocs_per_frame"] = perFrame(static_cast<double>(timedRace.allocations));
        state.counters["allocs"] = static_cast<double>(timedRace.allocations);
        state.counters["save_frames"] = timedRace.saveFrames;
        state.counters["save_allocs"] = static_cast<double>(timedRace.saveAllocations);
        state.counters["cold_race_allocs"] = static_cast<double>(firstRace.allocations);
        state.counters["warm_frames"] = static_cast<double>(warm.frames);
        state.counters["warm_allocs"] = static_cast<double>(warm.races.allocations);
        state.counters["warm_allocs_per_frame"] =
            static_cast<double>(warm.races.allocations) / static_cast<double>(warm.frames);
        state.counters["warm_allocating_frames"] = warm.races.allocatingFrames;
        state.counters["warm_spawn_frames"] = warm.races.spawnFrames;
        state.counters["warm_spawn_allocs"] = static_cast<double>(warm.races.spawnAllocations);
        const engine::physics::detail::BulletMemory bullet = engine::physics::detail::bulletMemory();
        state.counters["bullet_blocks"] = static_cast<double>(bullet.blocks);
        state.counters["bullet_kib"] = static_cast<double>(bullet.bytes) / 1024.;
        state.counters["particle_systems"] = perFrame(load.playing);
        state.counters["particles"] = perFrame(load.particles);
        // The shipped levels lay blocks of their own in each race, which the first did not warm.
        const bool sameTrack = track != Track::Shipped;
        if ((sameTrack && warm.races.allocations > 0) || warm.races.spawnAllocations > 0 ||
            warm.races.spawnFrames == 0) {
            checkFailed = true;
            const std::string failure = "FAILED: the warm races allocated " +
                                        std::to_string(warm.races.allocations) + " times in " +
                                        std::to_string(warm.races.allocatingFrames) + " frames, " +
                                        std::to_string(warm.races.spawnAllocations) + " of them in " +
                                        std::to_string(warm.races.spawnFrames) + " bot spawns";
            state.SetLabel(failure.c_str());
        }
    }
}
BENCHMARK(BM_HeadlessRace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own flag first; the rest are the benchmark library's.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--track=shipped") {
            track = Track::Shipped;
        } else if (arg == "--track=bare") {
            track = Track::Bare;
        } else if (arg == "--track=dressed") {
            track = Track::Dressed;
        } else if (arg == "--allocation-stacks") {
            allocationStacks = true;
        } else if (arg.starts_with("--track")) {
            std::fprintf(stderr, "%s: --track takes shipped, bare or dressed\n", argv[0]);
            return 2;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return checkFailed ? 1 : 0;
}
