#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>

#include "app/race_phase.h"

namespace engine {
class MainLoop;
}

namespace app {

// The headless player: a scripted finger on the input surface. In the menu it presses to start
// the race; in the race it holds while the racer is low and lets go when it is high enough, with
// a height target drawn per race; at the finish it picks a power; once the level has ended it
// starts the next race. The same seed gives the same touches.
class Autoplay {
  public:
    Autoplay(engine::MainLoop& loop, glm::vec2 screenSize, std::uint64_t seed);

  private:
    void Step();
    void Press(bool down);
    void NewRace();

    glm::vec2 finger_;
    std::mt19937_64 random_;
    bool holding_ = false;
    float targetHeight_ = 6.f;
    PhaseClock clock_;
    bool powerSet_ = false;
    float powerDelay_ = 0.5f;
    bool resetRequested_ = false;
};

// Until the finish panel and the power bar exist, a windowed race ends the same way: a press in
// the slow motion picks the power from a swinging gauge, and the next race starts a moment after
// the level has ended.
class FinishStandIn {
  public:
    explicit FinishStandIn(engine::MainLoop& loop);

  private:
    void Step();

    PhaseClock clock_;
    bool powerSet_ = false;
    bool resetRequested_ = false;
};

}  // namespace app
