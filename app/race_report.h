#pragma once

#include <functional>
#include <string>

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

// Follows the game's events and hands over each race's result when the level ends. One per
// process; destroying it unsubscribes.
class RaceReporter {
  public:
    explicit RaceReporter(std::function<void(const RaceResult&)> onRace);
    ~RaceReporter();
    RaceReporter(const RaceReporter&) = delete;
    RaceReporter& operator=(const RaceReporter&) = delete;

    int racesFinished() const { return racesFinished_; }

  private:
    void OnLevelStarted(int level);
    void OnPlayerFinished();
    void OnLevelEnded(bool won);

    std::function<void(const RaceResult&)> onRace_;
    RaceResult current_;
    bool running_ = false;
    bool finishedRecorded_ = false;
    double startTime_ = 0.;
    int racesFinished_ = 0;
};

}  // namespace app
