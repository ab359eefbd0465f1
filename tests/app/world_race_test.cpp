#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/startup.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;

// Autoplay over the shipped levels: the coins laid along the track reach the race line, and so
// does the drum the jetpack lands on (x above 1.0: the first drum of a race counts 1.0).
TEST(WorldRace, OnTheShippedLevelsThePlayerTakesCoinsAndLandsOnADrum) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-world-race-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.races = 5;
    options.assetDir = TAVRIN_ASSET_DIR;
    options.dataDir = data.string();
    testing::internal::CaptureStdout();
    const int exitCode = app::Run(options);
    const std::string out = testing::internal::GetCapturedStdout();
    tavrin::test::EndGameRun();
    fs::remove_all(data);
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

}  // namespace
