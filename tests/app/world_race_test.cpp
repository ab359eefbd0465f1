#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "app/options.h"
#include "app/startup.h"
#include "framework/core/events.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/character.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/managers/generation_manager.h"
#include "game/world/managers/levels_manager.h"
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

// Autoplay over the shipped levels: the coins laid along the track reach the race line, and so
// does the drum the jetpack lands on (x above 1.0: the first drum of a race counts 1.0).
TEST(WorldRace, OnTheShippedLevelsThePlayerTakesCoinsAndLandsOnADrum) {
    const auto [exitCode, out] = PlayShippedRaces("tavrin-world-race", 1, 5);
    ASSERT_EQ(exitCode, 0) << out;

    // "race N: level ... coins C xM ...".
    int races = 0, withCoins = 0, withBoth = 0;
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        const std::size_t at = text.find(" coins ");
        if (!text.starts_with("race ") || at == std::string::npos) continue;
        int count = 0;
        double multiplier = 0.;
        if (std::sscanf(text.c_str() + at, " coins %d x%lf", &count, &multiplier) != 2) continue;
        ++races;
        const bool coins = count > 0;
        const bool drum = multiplier > 1.0;
        withCoins += coins;
        withBoth += coins && drum;
    }
    EXPECT_EQ(races, 5) << out;
    EXPECT_GE(withCoins, 4) << out;
    EXPECT_GE(withBoth, 1) << out;
}

// Every shipped level once, watched every frame of the race: a racer still in it (the bots too,
// whose fall does not end them) never sinks below the floor of its block, where it would glide on
// under the track, be counted in the race order, and never land.
TEST(WorldRace, OnEveryShippedLevelNoRacerSinksBelowTheTrack) {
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

}  // namespace
