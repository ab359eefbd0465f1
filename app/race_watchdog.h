#pragma once

#include "app/race_phase.h"

namespace engine {
class MainLoop;
}

namespace app {

// A race that cannot end (the player hung on something short of the line) would otherwise play
// for ever in the window. Past a generous limit from the level's distance the race is given up:
// an error naming the level and where the player is, then the level fails as a loss fails it.
class RaceWatchdog {
  public:
    explicit RaceWatchdog(engine::MainLoop& loop);

    // Seconds of race (game time, so slow motion and pauses count for what they are) a level of
    // `distance` units may take.
    static double LimitFor(float distance);

  private:
    void Step();
    void GiveUp(double limit);

    PhaseClock clock_;
    double raceTime_ = 0.;
    bool givenUp_ = false;
};

}  // namespace app
