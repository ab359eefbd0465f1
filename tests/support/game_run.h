#pragma once

// A whole headless game run in this process, with a look at the game at one reset.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "framework/core/events.h"
#include "framework/core/times.h"
#include "support/reset_game.h"

namespace tavrin::test {

// Writes a save in `data` holding these integer preferences, as the game stores them.
inline void WriteSave(const std::filesystem::path& data,
                      const std::vector<std::pair<std::string, int>>& values) {
    std::filesystem::create_directories(data);
    std::ofstream prefs(data / "prefs.json");
    prefs << R"({"format": "tavrin-racer preferences", "version": 1, "values": {)";
    for (std::size_t i = 0; i < values.size(); ++i)
        prefs << (i ? ", " : "") << '"' << values[i].first << R"(": {"int": )" << values[i].second << '}';
    prefs << "}}";
}

// The preferences of a save whose first daily reward is a day away: a run that counts coins or
// times its races does not stop in the menu to claim it.
inline std::vector<std::pair<std::string, int>> NoDailyRewardDue() {
    return {{"rewards.time", static_cast<int>(Tavrin::Times::NowMilliseconds() / 1000)},
            {"rewards.index", -1}};
}

// A save whose first menu opens bare: no daily reward due and the day's missions already shown.
inline std::vector<std::pair<std::string, int>> QuietMenu() {
    auto values = NoDailyRewardDue();
    values.emplace_back("missionsAutoShowTimestamp",
                        static_cast<int>(Tavrin::Times::NowMilliseconds() / 1000));
    return values;
}

// The number after `key` in the run's summary line, or -1.
inline int SummaryCount(const std::string& output, const std::string& key) {
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("summary: ")) continue;
        const auto at = line.find(" " + key + " ");
        return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 2));
    }
    return -1;
}

// Runs the game headless on the asset folder `assets` with its save in `data`: `races` autoplay
// races, or none, which ends the run at the first reset. `atReset` runs once, at the reset after
// the last race (or at the first reset when no race is played). `adjust` may change the options
// before the run.
inline int RunGame(const std::string& assets, const std::filesystem::path& data, int races,
                   const std::function<void()>& atReset, std::uint64_t seed = 5,
                   const std::function<void(app::Options&)>& adjust = nullptr) {
    bool done = false;
    bool raceOver = races == 0;
    int finishedRaces = 0;
    auto finished = Tavrin::Events::LevelFinished.Add([&](int) { raceOver = ++finishedRaces >= races; });
    auto reset = Tavrin::Events::PostReset.Add([&] {
        if (done || !raceOver) return;
        done = true;
        atReset();
    });
    app::Options options;
    options.headless = true;
    options.seed = seed;
    options.assetDir = assets;
    options.dataDir = data.string();
    if (races > 0)
        options.races = races;
    else
        options.tapAt = 1'000'000'000;  // no touch: the run ends at the first reset
    if (adjust) adjust(options);
    const int exitCode = app::Run(options);
    Tavrin::Events::LevelFinished -= finished;
    Tavrin::Events::PostReset -= reset;
    EndGameRun();
    return exitCode;
}

}  // namespace tavrin::test
