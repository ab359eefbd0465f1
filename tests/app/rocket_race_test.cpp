#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/time.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "support/game_run.h"
#include "support/race_content.h"

namespace {

namespace Game = Tavrin::Application;

// The autoplay presses the rocket button whenever it is offered and ready with a bot ahead: the
// rockets hit bots, each explodes once, and no two go off closer than the cooldown.
TEST(RocketRace, TheAutoplayFiresAtBotsAheadOncePerCooldown) {
    constexpr double kCooldown = 2.;  // the content's below
    const auto content = tavrin::test::MakeRaceContent("rocket", TAVRIN_ASSET_DIR, 600.f, [](auto& settings) {
        settings["isRocketEnabled"] = true;
        settings["rocketAvailableAfterLevel"] = 0;
        settings["rocketCooldown"] = 2;
        settings["startBotCount"] = 4;
        settings["additionalBotsCount"] = 6;
    });
    std::vector<double> launches;
    int exploded = 0, botsShot = 0;
    auto launched = Game::RacerEvents::RocketLaunched.Add(
        [&](Game::Entities::Rocket*) { launches.push_back(engine::Time::unscaledTime()); });
    auto explosion = Game::RacerEvents::RocketExploded.Add([&](Game::Entities::Rocket*) { ++exploded; });
    auto shot = Game::Events::BotDiedFromWeapon.Add([&] { ++botsShot; });
    const int exitCode = tavrin::test::RunGame(
        content.assets(), content.data(), 1, [] {}, 1);
    Game::RacerEvents::RocketLaunched -= launched;
    Game::RacerEvents::RocketExploded -= explosion;
    Game::Events::BotDiedFromWeapon -= shot;
    std::filesystem::remove_all(content.root);

    ASSERT_EQ(exitCode, 0);
    ASSERT_GE(launches.size(), 2u);
    // One may still be in the air when the race ends.
    EXPECT_GE(exploded + 1, static_cast<int>(launches.size()));
    EXPECT_LE(exploded, static_cast<int>(launches.size()));
    EXPECT_GE(botsShot, 1);
    for (std::size_t i = 1; i < launches.size(); ++i)
        EXPECT_GE(launches[i] - launches[i - 1], kCooldown - 1e-6) << "launch " << i;
}

}  // namespace
