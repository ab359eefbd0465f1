#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "app/options.h"
#include "app/startup.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/character.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/settings/character_types.h"
#include "game/world_events.h"
#include "support/game_run.h"
#include "support/long_races.h"
#include "support/race_content.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;

struct ShippedRun {
    int exitCode = -1;
    std::string out;  // what the run printed: its race lines
};

// Headless autoplay races over the shipped content, from a fresh save.
ShippedRun PlayShippedRaces(const char* name, std::uint64_t seed, int races) {
    const fs::path data = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.races = races;
    options.assetDir = TAVRIN_ASSET_DIR;
    options.dataDir = data.string();
    ShippedRun run;
    testing::internal::CaptureStdout();
    run.exitCode = app::Run(options);
    run.out = testing::internal::GetCapturedStdout();
    tavrin::test::EndGameRun();
    fs::remove_all(data);
    return run;
}

// The coins and multiplier of every race line ("race N: level ... coins C xM ...").
struct LineResult {
    int coins = 0;
    double multiplier = 0.;
};
std::vector<LineResult> RaceLines(const std::string& out) {
    std::vector<LineResult> results;
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        const std::size_t at = text.find(" coins ");
        if (!text.starts_with("race ") || at == std::string::npos) continue;
        LineResult r;
        if (std::sscanf(text.c_str() + at, " coins %d x%lf", &r.coins, &r.multiplier) == 2)
            results.push_back(r);
    }
    return results;
}

// Autoplay over the shipped levels: the coins laid along the track reach the race line, and so
// does the drum the jetpack lands on (x above 1.0: the first drum of a race counts 1.0). In the
// race's own order: coins on the way, then the finish, the player's drum, the multiplier it gives,
// and the level's success.
TEST(WorldRace, OnTheShippedLevelsThePlayerTakesCoinsAndLandsOnADrum) {
    using Tavrin::Application::Managers::CharactersManager;
    namespace Game = Tavrin::Application;
    std::vector<std::vector<std::string>> logs;  // one a race
    float multiplier = 0.f;
    const auto note = [&](std::string line) {
        if (!logs.empty()) logs.back().push_back(std::move(line));
    };
    auto started = Tavrin::Events::LevelStarted.Add([&](int) {
        logs.emplace_back();
        multiplier = 0.f;
    });
    auto coin = Game::WorldEvents::CoinCollected.Add([&](auto*) { note("CoinCollected"); });
    auto finished = Game::RacerEvents::PlayerFinished.Add([&](auto*) { note("PlayerFinished"); });
    auto drum = Game::RacerEvents::PlayerCollidedWithDrum.Add([&](auto*) { note("PlayerCollidedWithDrum"); });
    auto succeed = Tavrin::Events::LevelSucceed.Add([&](int, int) { note("LevelSucceed"); });
    auto watch = Tavrin::Events::LateUpdate.Add([&] {
        const auto* player = CharactersManager::GetPlayer();
        // A reset clears it to none; only the multiplier a drum gives is of interest.
        if (!player || CharactersManager::GetCharacterMultiplier(*player) == multiplier) return;
        multiplier = CharactersManager::GetCharacterMultiplier(*player);
        if (multiplier == 0.f) return;
        char line[32];
        std::snprintf(line, sizeof line, "multiplier %.1f", multiplier);
        note(line);
    });
    const auto [exitCode, out] = PlayShippedRaces("tavrin-world-race", 1, 5);
    Tavrin::Events::LevelStarted -= started;
    Game::WorldEvents::CoinCollected -= coin;
    Game::RacerEvents::PlayerFinished -= finished;
    Game::RacerEvents::PlayerCollidedWithDrum -= drum;
    Tavrin::Events::LevelSucceed -= succeed;
    Tavrin::Events::LateUpdate -= watch;
    ASSERT_EQ(exitCode, 0) << out;

    const std::vector<LineResult> races = RaceLines(out);
    ASSERT_EQ(races.size(), 5u) << out;
    ASSERT_EQ(logs.size(), races.size());
    int withCoins = 0, withBoth = 0;
    for (std::size_t i = 0; i < races.size(); ++i) {
        const bool coins = races[i].coins > 0;
        const bool onDrum = races[i].multiplier > 1.0;
        withCoins += coins;
        withBoth += coins && onDrum;
        if (!coins || !onDrum) continue;
        SCOPED_TRACE("race " + std::to_string(i + 1));
        // The coins, then from the finish on: the drum, its multiplier, the success.
        std::vector<std::string> fromFinish;
        const auto& log = logs[i];
        const auto finish = std::find(log.begin(), log.end(), "PlayerFinished");
        ASSERT_NE(finish, log.end());
        EXPECT_NE(std::find(log.begin(), finish, "CoinCollected"), finish);
        for (auto it = finish; it != log.end(); ++it)
            if (*it != "CoinCollected") fromFinish.push_back(*it);
        char landed[32];
        std::snprintf(landed, sizeof landed, "multiplier %.1f", races[i].multiplier);
        EXPECT_EQ(fromFinish, (std::vector<std::string>{"PlayerFinished", "PlayerCollidedWithDrum", landed,
                                                        "LevelSucceed"}));
    }
    EXPECT_GE(withCoins, 4) << out;
    EXPECT_GE(withBoth, 1) << out;
}

// Twenty autoplay first races on the shipped content, each from a fresh save with its own seed:
// the drums the jetpack lands on differ from race to race.
TEST(WorldRace, AcrossSeedsThePlayerLandsOnDifferentDrums) {
    TAVRIN_LONG_RACES_RUN_ALONE_IN_RELEASE();
    std::set<double> landed;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const auto [exitCode, out] = PlayShippedRaces("tavrin-world-seeds", seed, 1);
        ASSERT_EQ(exitCode, 0) << out;
        const std::vector<LineResult> races = RaceLines(out);
        ASSERT_EQ(races.size(), 1u) << out;
        landed.insert(races[0].multiplier);
    }
    EXPECT_GE(landed.size(), 3u);
}

// Every shipped level once, watched every frame of the race: a racer still in it (the bots too)
// never sinks below the floor of its block, where it would glide on under the track, be counted in
// the race order, and never land.
TEST(WorldRace, OnEveryShippedLevelNoRacerSinksBelowTheTrack) {
    TAVRIN_LONG_RACES_RUN_ALONE_IN_RELEASE();
    using Tavrin::Application::Managers::CharactersManager;
    using Tavrin::Application::Managers::GenerationManager;
    using Tavrin::Application::Managers::LevelsManager;
    using Tavrin::Application::Managers::StatesManager;
    // The fall line (5 below the floor), and a step's fall past it before the step's test sees it.
    constexpr float kFallMargin = 6.f;

    struct Sunk {
        int level = 0;
        glm::vec3 at{0.f};
        float floor = 0.f;
    };
    // Each racer's deepest sample below its floor, by level and racer.
    std::map<std::pair<int, const void*>, Sunk> deepest;
    int samples = 0;
    auto watch = Tavrin::Events::Update.Add([&] {
        if (!StatesManager::IsGlobalStateGame()) return;
        for (const auto& racer : CharactersManager::GetAllCharacters()) {
            if (!racer || !racer->isAlive) continue;
            const glm::vec3 at = racer->GetPosition();
            const auto floor = GenerationManager::TrackFloorAt(at.z);
            if (!floor) continue;
            ++samples;
            if (at.y >= *floor - kFallMargin) continue;
            const int level = LevelsManager::currentLevelIndex();
            Sunk& worst = deepest[{level, racer.Get()}];
            if (worst.level == 0 || at.y - *floor < worst.at.y - worst.floor) worst = {level, at, *floor};
        }
    });
    const auto [exitCode, out] = PlayShippedRaces("tavrin-world-sink", 3, 15);
    Tavrin::Events::Update -= watch;
    ASSERT_EQ(exitCode, 0) << out;
    EXPECT_GT(samples, 1000);
    for (const auto& [who, sunk] : deepest)
        ADD_FAILURE() << "level " << sunk.level << ": a racer at (" << sunk.at.x << ", " << sunk.at.y << ", "
                      << sunk.at.z << ") is " << sunk.floor - sunk.at.y << " below its block's floor "
                      << sunk.floor;
}

// What the player met of the track's triggers in one race, seen frame by frame.
struct TriggerRun {
    int exitCode = -1;
    std::string line;  // the race line
    int bubbles = 0;
    std::vector<Tavrin::Application::Settings::CharacterVehicleType> vehicles;  // the player's, as it changed
    std::vector<std::pair<float, float>> timeScales;  // (time, target) of the changes in the race
    bool controlLost = false;                         // inside a control-disable trigger once
    bool guided = false;                              // moved sideways to the guide's lane
};

// One autoplay race on a copy of the shipped content whose first level is the shipped `level`
// (below Locations/).
TriggerRun PlayShippedLevel(const std::string& level, std::uint64_t seed, float guideX) {
    using Tavrin::Application::Managers::CharactersManager;
    using Tavrin::Application::Managers::StatesManager;
    namespace Game = Tavrin::Application;
    const auto content = tavrin::test::MakeRaceContent("world-triggers", TAVRIN_ASSET_DIR, 0.f);
    tavrin::test::CopyLevelTrack(content, "Locations/" + level, "Locations/Meadow/Levels/level.01");
    tavrin::test::WriteSave(content.data(), tavrin::test::NoDailyRewardDue());
    TriggerRun run;
    auto bubble = Game::Events::VehicleBubblePicked.Add([&] { ++run.bubbles; });
    auto scale = Game::Events::TimeScaleChangeStarted.Add([&](float time, float to) {
        if (StatesManager::IsGlobalStateGame()) run.timeScales.emplace_back(time, to);
    });
    auto watch = Tavrin::Events::Update.Add([&] {
        const auto* player = CharactersManager::GetPlayer();
        if (!player || !StatesManager::IsGlobalStateGame()) return;
        if (run.vehicles.empty() || run.vehicles.back() != player->vehicleType)
            run.vehicles.push_back(player->vehicleType);
        run.controlLost |= !player->IsControllAvailable();
        const auto& move = player->positionXMove;
        run.guided |= move.active && std::abs(player->GetPositionX() + move.distance - guideX) < 1e-3f;
    });
    testing::internal::CaptureStdout();
    run.exitCode = tavrin::test::RunGame(
        content.assets(), content.data(), 1, [] {}, seed);
    const std::string out = testing::internal::GetCapturedStdout();
    run.line = out.substr(out.find("race 1:"));
    run.line = run.line.substr(0, run.line.find('\n'));
    Game::Events::VehicleBubblePicked -= bubble;
    Game::Events::TimeScaleChangeStarted -= scale;
    Tavrin::Events::Update -= watch;
    fs::remove_all(content.root);
    return run;
}

// Shipped levels with the trigger stretches, each played to its end: the bubble's glider, the slow
// motion over the gap that enters at the lip and leaves on the far side, and, for a player flying
// low, the control lost before the lip and the guide into the boost's lane.
TEST(WorldRace, TheTriggerStretchesOfTheShippedLevelsPlayThrough) {
    using enum Tavrin::Application::Settings::CharacterVehicleType;
    constexpr float kGuideLane = 5.f;  // the lane guide's x in Track/lane
    struct Case {
        const char* level;  // below Locations/
        std::uint64_t seed;
        std::vector<Tavrin::Application::Settings::CharacterVehicleType> vehicles;  // the player's
        bool gap;         // the level crosses the gap in slow motion
        bool lowAtLip;    // the autoplay comes low to the gap's lip: it loses control there
        bool lowAtGuide;  // and to the lane's guide: it is steered into the boost's lane
    };
    const Case cases[] = {
        {"Meadow/Levels/level.03", 1, {None, Glider}, false, false, true},
        {"Meadow/Levels/level.05", 1, {Parachute, Glider}, true, true, false},
    };
    const std::vector<std::pair<float, float>> slowMotion = {{0.3f, 0.35f}, {0.5f, 1.f}}, noChange;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const TriggerRun run = PlayShippedLevel(c.level, c.seed, kGuideLane);
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.line.find(" won ") != std::string::npos ||
                    run.line.find(" lost ") != std::string::npos)
            << run.line;
        EXPECT_EQ(run.bubbles, 1);
        EXPECT_EQ(run.vehicles, c.vehicles);
        EXPECT_EQ(run.timeScales, c.gap ? slowMotion : noChange);
        if (c.lowAtLip) {
            EXPECT_TRUE(run.controlLost);
        }
        if (c.lowAtGuide) {
            EXPECT_TRUE(run.guided);
        }
    }
}

}  // namespace
