#pragma once

#include <string>

#include "app/race_phase.h"
#include "engine/render/bitmap.h"

namespace engine {
class MainLoop;
}

namespace app {

// Pictures of a race as it is played: "race.png" some seconds into the race and "jetpack.png" in
// the slow-motion flight, written into a folder; every race overwrites them, so they show the
// run's last race. Needs the renderer (off-screen works).
class RaceCapture {
  public:
    static constexpr double raceShotDelay = 8.0;     // unscaled seconds after the race starts
    static constexpr double jetpackShotDelay = 1.2;  // unscaled seconds into the slow motion

    // Throws std::runtime_error when the folder cannot be made or written into, so a run asked
    // for pictures fails at once rather than playing on and exiting well without them.
    RaceCapture(engine::MainLoop& loop, std::string folder);

    int written() const { return written_; }
    // Pictures that could not be written (or drawn).
    int failed() const { return failed_; }

  private:
    void BeforeFrame();
    void AfterFrame();

    std::string folder_;
    engine::render::Bitmap pixels_;
    std::string pending_;  // file of the frame being captured
    bool raceTaken_ = false, jetpackTaken_ = false;
    PhaseClock clock_;
    int written_ = 0;
    int failed_ = 0;
};

}  // namespace app
