#pragma once

namespace app {

// The game phase as the app's race helpers see it.
enum class RacePhase { None, Menu, Game, Jetpack, Finish };

RacePhase CurrentRacePhase();

// The current phase and how long it has lasted, in unscaled seconds.
class PhaseClock {
  public:
    // Reads the phase; true when it differs from the last call's (the clock then restarts).
    bool Advance();
    RacePhase phase() const { return phase_; }
    double elapsed() const { return elapsed_; }

  private:
    RacePhase phase_ = RacePhase::None;
    bool seen_ = false;
    double start_ = 0.;
    double elapsed_ = 0.;
};

}  // namespace app
