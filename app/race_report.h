#pragma once

#include <functional>
#include <string>

namespace Tavrin::Application::Managers {
class BaseMission;
}

namespace app {

// What one race came to, as the headless run prints it.
struct RaceResult {
    int race = 0;   // 1-based within this run
    int level = 0;  // the level counter's value for the race
    std::string location;
    int position = 0;  // finish position (1 = first); the position when the race ended if lost
    int racers = 0;    // racers in the field when the race ended
    int coins = 0;     // the level's payout: its coins times the player's coin multiplier
    float multiplier = 1.f;
    bool won = false;
    double seconds = 0.;  // simulated, unscaled, from the race's start to its end
};

// One line: "race 1: level 2 (Meadow) position 3/6 coins 0 x1.4 won 38.52 s".
std::string FormatRaceResult(const RaceResult& result);

// What a headless run came to, printed after its race lines.
struct RunSummary {
    int coins = 0;
    int keys = 0;
    int skinsOwned = 0;
    int skinsTotal = 0;
    int missionsClaimed = 0;  // during the run, masters included
    int chestsOpened = 0;     // during the run
    int dailyTaken = 0;       // daily rewards taken during the run
};

// What the run counted as it went; the reporter fills it.
struct RunCounts {
    int missionsClaimed = 0;
    int chestsOpened = 0;
    int dailyTaken = 0;
};

// The game's state at the end of the run with the run's counts: the one place a new count joins.
RunSummary SummarizeRun(const RunCounts& counts);

// "summary: coins 120 keys 2 skins 5/24 missions 1 chests 0 daily 0".
std::string FormatRunSummary(const RunSummary& summary);

// Follows the game's events and hands over each race's result when the level ends. One per
// process; destroying it unsubscribes.
class RaceReporter {
  public:
    explicit RaceReporter(std::function<void(const RaceResult&)> onRace);
    ~RaceReporter();
    RaceReporter(const RaceReporter&) = delete;
    RaceReporter& operator=(const RaceReporter&) = delete;

    int racesFinished() const { return racesFinished_; }
    const RunCounts& counts() const { return counts_; }

  private:
    void OnLevelStarted(int level);
    void OnPlayerFinished();
    void OnLevelEnded(bool won);
    void OnMissionStateChanged(Tavrin::Application::Managers::BaseMission* mission);

    std::function<void(const RaceResult&)> onRace_;
    RaceResult current_;
    bool running_ = false;
    bool finishedRecorded_ = false;
    double startTime_ = 0.;
    int racesFinished_ = 0;
    RunCounts counts_;
};

}  // namespace app
