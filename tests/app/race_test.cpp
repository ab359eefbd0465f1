#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/native/main_thread_queue.h"
#include "engine/physics/collider.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/entities/obstacles/obstacle.h"
#include "game/world/managers/levels_manager.h"
#include "support/fresh_process.h"
#include "support/race_content.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::CharactersManager;

// Every phase change the game logs, in order, next to the race events of the test.
class PhaseSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    explicit PhaseSink(std::vector<std::string>& log) : log_(log) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        const std::string_view text(message.payload.data(), message.payload.size());
        constexpr std::string_view enter = "<b>GLOBAL ENTER</b>: ";
        if (text.starts_with(enter)) log_.push_back("phase " + std::string(text.substr(enter.size())));
    }
    void flush_() override {}

  private:
    std::vector<std::string>& log_;
};

struct RaceRun {
    std::vector<std::string> log;
    int savedLevelBefore = 0;
    int savedLevelAfter = 0;
    float playerZ = 0.f;
    std::vector<float> fieldZ;
    int exitCode = -1;
};

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// One headless autoplay race on the fixture content; the log holds phases and race events.
// atSlowMotion runs once, as the finish's slow motion starts (its time-scale tween just begun), so a
// test can inject what a player's machine does there.
RaceRun PlayOneRace(const tavrin::test::RaceContent& content, std::uint64_t seed,
                    std::function<void()> atSlowMotion = {}) {
    RaceRun run;
    // Every run starts from a fresh save, as the first race of a new player.
    fs::remove_all(content.data());
    fs::create_directories(content.data());
    // The phase changes are info lines: let them reach the log sink, not the console.
    auto& sinks = spdlog::default_logger()->sinks();
    for (auto& existing : sinks) existing->set_level(spdlog::level::warn);
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::info);
    auto sink = std::make_shared<PhaseSink>(run.log);
    sinks.push_back(sink);
    using Tavrin::Events;
    namespace Game = Tavrin::Application;
    double landedAt = -1.;
    auto started = Events::LevelStarted.Add([&](int index) {
        run.log.push_back("LevelStarted " + std::to_string(index));
        run.savedLevelBefore = Game::Managers::LevelsManager::currentSavedLevelIndex();
        int bots = 0;
        for (const auto& racer : CharactersManager::GetAllCharacters())
            if (racer != CharactersManager::GetPlayer()) ++bots;
        run.log.push_back("start bots " + std::to_string(bots));
    });
    auto finished =
        Game::RacerEvents::PlayerFinished.Add([&](auto*) { run.log.push_back("PlayerFinished"); });
    auto slowMotion = Game::Events::TimeScaleChangeStarted.Add([&](float, float to) {
        run.log.push_back("time scale to " + Fixed(to));
        if (atSlowMotion) std::exchange(atSlowMotion, nullptr)();
    });
    auto powerSet = Game::Events::PowerBarSet.Add([&] { run.log.push_back("PowerBarSet"); });
    auto jetpack = Game::Events::PlayerJetpackStarted.Add([&] { run.log.push_back("PlayerJetpackStarted"); });
    // Subscribed before the game's own handlers: the step is still the one the flight ran on.
    auto landed = Game::RacerEvents::PlayerLanded.Add([&](auto*) {
        landedAt = engine::Time::time();
        run.log.push_back("PlayerLanded step " + Fixed(engine::Time::fixedDeltaTime()));
    });
    auto succeed = Events::LevelSucceed.Add([&](int, int) {
        const double wait = engine::Time::time() - landedAt;
        // Half a second of game time, give or take the frame it lands in.
        run.log.push_back(std::abs(wait - 0.5) < 1.5 / 60.
                              ? "LevelSucceed 0.5 s after landing"
                              : "LevelSucceed " + Fixed(wait) + " s after landing");
    });
    auto failed = Events::LevelFailed.Add([&](int, int) { run.log.push_back("LevelFailed"); });
    auto levelFinished = Events::LevelFinished.Add([&](int) {
        if (auto* player = CharactersManager::GetPlayer()) run.playerZ = player->GetRigidBodyPosition().z;
        for (const auto& racer : CharactersManager::GetAllCharacters())
            run.fieldZ.push_back(racer->GetRigidBodyPosition().z);
    });
    auto reset = Events::PostReset.Add([&] {
        run.log.push_back("PostReset scale " + Fixed(engine::Time::timeScale()));
        run.savedLevelAfter = Game::Managers::LevelsManager::currentSavedLevelIndex();
    });

    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.races = 1;
    options.assetDir = content.assets();
    options.dataDir = content.data();
    run.exitCode = app::Run(options);

    Events::LevelStarted -= started;
    Game::RacerEvents::PlayerFinished -= finished;
    Game::Events::PlayerJetpackStarted -= jetpack;
    Game::Events::TimeScaleChangeStarted -= slowMotion;
    Game::Events::PowerBarSet -= powerSet;
    Game::RacerEvents::PlayerLanded -= landed;
    Events::LevelSucceed -= succeed;
    Events::LevelFailed -= failed;
    Events::LevelFinished -= levelFinished;
    Events::PostReset -= reset;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    for (auto& existing : sinks) existing->set_level(spdlog::level::trace);
    spdlog::set_level(level);
    tavrin::test::EndGameRun();
    return run;
}

// The log from the race's start on: start-up's own resets and the menu before it are not the race.
std::vector<std::string> FromRaceStart(const std::vector<std::string>& log) {
    auto start = std::find_if(log.begin(), log.end(),
                              [](const std::string& line) { return line.starts_with("LevelStarted"); });
    while (start != log.begin() && *start != "phase Menu") --start;
    return {start, log.end()};
}

}  // namespace

const std::vector<std::string> kWonRace = {
    "phase Menu",
    "phase Game",
    "LevelStarted 1",
    "start bots 4",
    "PlayerFinished",
    "phase Jetpack",
    "time scale to 0.100",
    // The power goes to the player first, which lifts off, then the bar reports it set.
    "PlayerJetpackStarted",
    "PowerBarSet",
    "time scale to 1.000",
    "PlayerLanded step 0.017",
    "time scale to 1.000",
    "LevelSucceed 0.5 s after landing",
    "phase Finish",
    "PostReset scale 1.000",
    "phase Menu",
};

TEST(Race, AWonRaceRunsFromTheTouchThroughTheSlowMotionFinishToTheNextMenu) {
    const auto content = tavrin::test::MakeRaceContent("won", TAVRIN_ASSET_DIR, 250.f);
    const RaceRun run = PlayOneRace(content, 7);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(FromRaceStart(run.log), kWonRace);
    EXPECT_EQ(run.savedLevelAfter, run.savedLevelBefore + 1);
    fs::remove_all(content.root);
}

// The desktop window losing focus (and being minimised) mid-race: the race plays on as a whole,
// its timed steps and slow motion in step with its physics, to the same finish.
TEST(Race, LosingTheWindowMidRaceChangesNothingOnTheDesktop) {
    const auto content = tavrin::test::MakeRaceContent("focus", TAVRIN_ASSET_DIR, 250.f);
    const RaceRun undisturbed = PlayOneRace(content, 7);
    // In the next frame, with the slow motion's tween under way.
    const RaceRun run = PlayOneRace(content, 7, [] {
        engine::native::MainThreadQueue::Post([] {
            engine::World::Current().BroadcastFocus(false);
            engine::World::Current().BroadcastPause(true);
        });
    });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(FromRaceStart(run.log), kWonRace);
    EXPECT_EQ(run.fieldZ, undisturbed.fieldZ);
    fs::remove_all(content.root);
}

namespace {

// The race's log and the field's final positions, one per line, from a run in a fresh process so
// each run starts like the executable does.
std::string PlayInFreshProcess(const tavrin::test::RaceContent& content, std::uint64_t seed) {
    const fs::path out = content.root / ("run-" + std::to_string(seed) + ".txt");
    const auto child = tavrin::test::RunInFreshProcess(
        "RaceChild.PlaysOneRaceForItsParent", out.string(),
        {"TAVRIN_RACE_ROOT=" + content.root.string(), "TAVRIN_RACE_SEED=" + std::to_string(seed)});
    if (!child.exited || child.exitCode != 0) return "child failed: " + child.report;
    return child.report;
}

}  // namespace

// The child half of the runs above; skipped unless a parent started it.
TEST(RaceChild, PlaysOneRaceForItsParent) {
    const char* reportPath = tavrin::test::FreshProcessReportPath();
    if (!reportPath) GTEST_SKIP() << "runs only when a parent test starts it";
    const tavrin::test::RaceContent content{std::getenv("TAVRIN_RACE_ROOT")};
    const RaceRun run = PlayOneRace(content, std::stoull(std::getenv("TAVRIN_RACE_SEED")));
    std::ofstream file(reportPath);
    file << "exit " << run.exitCode << "\n";
    for (const auto& line : FromRaceStart(run.log)) file << line << "\n";
    for (float z : run.fieldZ) file << "z " << Fixed(z) << "\n";
}

TEST(Race, TheSameSeedPlaysTheSameRace) {
    const auto content = tavrin::test::MakeRaceContent("seed", TAVRIN_ASSET_DIR, 300.f);
    const std::string first = PlayInFreshProcess(content, 11);
    const std::string second = PlayInFreshProcess(content, 11);
    ASSERT_NE(first.find("exit 0"), std::string::npos) << first;
    EXPECT_NE(first.find("z "), std::string::npos) << first;
    EXPECT_EQ(first, second);
    fs::remove_all(content.root);
}

namespace {

// A deadly wall across the whole track some way ahead of the start, built when the race starts.
void PlaceDeadlyWallAhead(float z) {
    auto* object = engine::World::Current().CreateObject("test.deadly.wall");
    object->SetLayer(engine::Layers::NameToLayer("Interactable"));
    object->transform().SetPosition({0.f, 20.f, z});
    auto& collider = object->AddComponent<engine::physics::BoxCollider>();
    collider.SetSize({60.f, 80.f, 2.f});
    collider.SetTrigger(true);
    auto& obstacle = object->AddComponent<Tavrin::Application::Entities::Obstacle>();
    obstacle.isDeadly = true;
    obstacle.Create(true);
}

}  // namespace

TEST(Race, ADeadlyObstacleFailsTheLevelWithoutTheFinishAndKeepsTheCounter) {
    const auto content = tavrin::test::MakeRaceContent(
        "lost", TAVRIN_ASSET_DIR, 250.f, [](auto& settings) { settings["isObstaclesDeadly"] = true; });
    auto wall = Tavrin::Events::LevelStarted.Add([](int) { PlaceDeadlyWallAhead(60.f); });
    const RaceRun run = PlayOneRace(content, 3);
    Tavrin::Events::LevelStarted -= wall;
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> expected = {
        "phase Menu",  "phase Game",   "LevelStarted 1",        "start bots 4",
        "LevelFailed", "phase Finish", "PostReset scale 1.000", "phase Menu",
    };
    EXPECT_EQ(FromRaceStart(run.log), expected);
    EXPECT_EQ(run.savedLevelAfter, run.savedLevelBefore);
    fs::remove_all(content.root);
}
