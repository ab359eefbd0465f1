/*
 * Plays whole headless races and checks the order in which sounds start and stop against the
 * race's events. The audio engine's playback observer and the event handlers append to one log as
 * the run goes, so an entry's index stands for its moment and comparing two indices tells which
 * came first. The tests look up entries by their exact text and compare those positions. Lines the
 * game prints about its races are kept separately, to compare one run's results with another's.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/world_events.h"
#include "support/game_run.h"

namespace {

namespace fs = std::filesystem;
namespace GameEvents = Tavrin::Application;

// Every sound start ("start wind_loop loop") and stop ("stop wind_loop") the audio engine sees in a
// headless run, between the race events of the test ("> PlayerFinished").
struct SoundRun {
    std::vector<std::string> log;
    std::vector<std::string> raceLines;
    bool device = false;  // whether the sounds reached a device
};

// The observer and the handlers write into the local run by reference, so all of them must be
// detached before it returns; a later run in the same process would otherwise still call them.
SoundRun RunRaces(int races, bool sound, const char* name) {
    // The process id keeps test processes running at once out of each other's saves, and clearing
    // the folder first drops progress left by an earlier process with the same id.
    const fs::path data = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    if (!sound) tavrin::test::WriteSave(data, {{"states.sound", 1}});
    SoundRun run;
    engine::audio::SetPlaybackObserver([&run](const engine::audio::PlaybackEvent& e) {
        const bool started = e.change == engine::audio::PlaybackChange::Started;
        // Stops never carry the loop suffix, so a looping sound is looked up as "start wind_loop
        // loop" but "stop wind_loop".
        run.log.push_back(std::string(started ? "start " : "stop ") + e.clip.name() +
                          (started && e.source.loop() ? " loop" : ""));
    });
    // The "> " prefix tells race events from sounds, and the landing check searches for it to find
    // the next event.
    auto mark = [&run](const char* what) { run.log.push_back(std::string("> ") + what); };
    auto started = Tavrin::Events::LevelStarted.Add([&](int) { mark("LevelStarted"); });
    auto succeed = Tavrin::Events::LevelSucceed.Add([&](int, int) { mark("LevelSucceed"); });
    auto failed = Tavrin::Events::LevelFailed.Add([&](int, int) { mark("LevelFailed"); });
    auto finished = GameEvents::RacerEvents::PlayerFinished.Add([&](auto*) { mark("PlayerFinished"); });
    auto landed = GameEvents::RacerEvents::PlayerLanded.Add([&](auto*) { mark("PlayerLanded"); });
    auto coin = GameEvents::WorldEvents::CoinCollected.Add([&](auto*) { mark("CoinCollected"); });
    // The markers run first on their events, ahead of every manager subscribed at start-up.
    testing::internal::CaptureStdout();
    // A seed whose first two races are both won.
    const int exitCode = tavrin::test::RunGame(
        TAVRIN_ASSET_DIR, data, races, [] {}, 3);
    run.device = engine::audio::hasDevice();
    std::istringstream out(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(out, line);)
        if (line.starts_with("race ")) run.raceLines.push_back(line);
    engine::audio::SetPlaybackObserver({});
    Tavrin::Events::LevelStarted -= started;
    Tavrin::Events::LevelSucceed -= succeed;
    Tavrin::Events::LevelFailed -= failed;
    GameEvents::RacerEvents::PlayerFinished -= finished;
    GameEvents::RacerEvents::PlayerLanded -= landed;
    GameEvents::WorldEvents::CoinCollected -= coin;
    fs::remove_all(data);
    // An ASSERT returns without a value, which this function cannot do, so a failed run is
    // recorded and its log still goes back to the test.
    EXPECT_EQ(exitCode, 0);
    return run;
}

// Indices come back in ascending order, so front is the first occurrence and back the last: "a" in
// {a, b, a} gives {0, 2}. No match gives an empty list.
std::vector<std::size_t> Where(const std::vector<std::string>& log, const std::string& line) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == line) at.push_back(i);
    return at;
}

// Coin sounds and coin events are left out to keep the failure text short, so line positions in it
// do not match log indices.
std::string Dump(const std::vector<std::string>& log) {
    std::string text;
    for (const std::string& line : log)
        if (line.find("coin") == std::string::npos && line.find("Coin") == std::string::npos)
            text += line + "\n";
    return text;
}

}  // namespace

// Two won races in the meadow on the shipped content: one theme over both, the racers' flight
// loops, the wind from the finish to the landing, a pick-up sound for every coin.
TEST(RaceSounds, TheLogOfSoundsFollowsTheRacesEvents) {
    const SoundRun run = RunRaces(2, true, "tavrin-race-sounds");
    const std::vector<std::string>& log = run.log;
    ASSERT_EQ(run.raceLines.size(), 2u);
    SCOPED_TRACE(Dump(log));
    EXPECT_FALSE(run.device) << "headless, nobody hears the mix: the sounds keep their timing alone";

    const auto themes = Where(log, "start theme_meadow loop");
    const auto levels = Where(log, "> LevelStarted");
    ASSERT_EQ(levels.size(), 2u);
    ASSERT_EQ(themes.size(), 1u) << "the second level in the meadow keeps the track running";
    EXPECT_LT(themes[0], levels[0]) << "the theme starts at the reset, in the menu";
    const auto wins = Where(log, "> LevelSucceed");
    ASSERT_EQ(wins.size(), 2u);
    // A log without a stop passes too, as the loop then has nothing to check.
    for (const std::size_t stop : Where(log, "stop theme_meadow"))
        EXPECT_GT(stop, wins.back()) << "it stops only when the run ends";

    const auto flights = Where(log, "start fly_loop loop");
    ASSERT_FALSE(flights.empty());
    EXPECT_GT(flights.front(), levels[0]) << "no racer's engine runs in the menu";

    const auto finishes = Where(log, "> PlayerFinished");
    const auto landings = Where(log, "> PlayerLanded");
    const auto winds = Where(log, "start wind_loop loop");
    const auto calms = Where(log, "stop wind_loop");
    ASSERT_EQ(finishes.size(), 2u);
    ASSERT_EQ(landings.size(), 2u);
    ASSERT_EQ(winds.size(), 2u);
    ASSERT_EQ(calms.size(), 2u);
    // The size checks above make these indices valid and pair the nth finish, wind, landing and
    // calm as one race.
    for (std::size_t race = 0; race < 2; ++race) {
        EXPECT_GT(winds[race], finishes[race]);
        EXPECT_LT(winds[race], landings[race]) << "the wind blows through the flight";
        EXPECT_GT(calms[race], landings[race]);
        // With the landing at 40, the stop at 41 and the next event at 45, the search starts at 41
        // and 41 < 45 holds. If no event follows, the bound is the log's size.
        const auto next = std::find_if(log.begin() + long(landings[race]) + 1, log.end(),
                                       [](const std::string& line) { return line.starts_with("> "); });
        EXPECT_LT(calms[race], std::size_t(next - log.begin())) << "it stops on the landing itself";
    }

    const auto coins = Where(log, "> CoinCollected");
    ASSERT_FALSE(coins.empty());
    for (const std::size_t at : coins) {
        const auto next = std::find_if(log.begin() + long(at) + 1, log.end(),
                                       [](const std::string& line) { return line.starts_with("start "); });
        // Must come before the dereference below, since a coin with no later start leaves next at
        // the end.
        ASSERT_NE(next, log.end());
        EXPECT_EQ(*next, "start coin") << "entry " << at;
    }
}

// Sounds draw nothing from the game's random stream: with the switch off the races go the same.
TEST(RaceSounds, TheSoundSwitchDoesNotChangeTheRaces) {
    const SoundRun on = RunRaces(3, true, "tavrin-race-sounds-on");
    const SoundRun off = RunRaces(3, false, "tavrin-race-sounds-off");
    // Without this, two runs that printed no race lines would compare equal.
    ASSERT_EQ(on.raceLines.size(), 3u);
    EXPECT_EQ(on.raceLines, off.raceLines);
    EXPECT_TRUE(Where(off.log, "start coin").empty()) << "and with it off no effect plays";
}
