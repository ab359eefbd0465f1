#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>

#include "app/race_phase.h"

namespace engine {
class MainLoop;
}
namespace Tavrin::Entities {
class Button;
}

namespace app {

// The headless player: a scripted finger on the input surface. In the menu it presses to start
// the race; in the race it holds while the racer is low and lets go when it is high enough, with
// a height target drawn per race; at the finish it picks a power; once the level has ended it taps
// the finish panel's collect (or its "no thanks") where the button sits on the screen. The same
// seed gives the same touches.
class Autoplay {
  public:
    Autoplay(engine::MainLoop& loop, glm::vec2 screenSize, std::uint64_t seed);

  private:
    void Step();
    void Press(bool down);
    void NewRace();
    void TapFinishButton();

    glm::vec2 finger_;
    std::mt19937_64 random_;
    bool holding_ = false;
    float targetHeight_ = 6.f;
    PhaseClock clock_;
    bool powerSet_ = false;
    float powerDelay_ = 0.5f;
    bool tapping_ = false;
    glm::vec2 tapAt_{0.f};
    const Tavrin::Entities::Button* tapCandidate_ = nullptr;
    double tappableSince_ = 0.0;
};

// Until the power bar exists, a press in a windowed race's slow motion picks the power from a
// swinging gauge.
class FinishStandIn {
  public:
    explicit FinishStandIn(engine::MainLoop& loop);

  private:
    void Step();

    PhaseClock clock_;
    bool powerSet_ = false;
};

}  // namespace app
