#pragma once

#include <functional>
#include <optional>
#include <utility>

namespace engine {

// The frame rate the game asks for. A window draws no faster than this; a deterministic
// (headless) loop is a simulation and ignores it.
class FrameRate {
  public:
    // No target: as fast as the platform shows frames.
    static constexpr int kPlatformDefault = -1;
    // Frames per second; zero or less asks for no target.
    static void SetTarget(int framesPerSecond) {
        target_ = framesPerSecond > 0 ? framesPerSecond : kPlatformDefault;
    }
    static int target() { return target_; }
    // Back to the platform's default rate.
    static void Reset() { target_ = kPlatformDefault; }

  private:
    static inline int target_ = kPlatformDefault;
};

// Holds a loop to a frame rate: after each shown frame it sleeps out what is left of the frame's
// period. A period starts where the last one ended, so the sleeps' small overshoots do not add
// up; a late frame starts the next period when it ends, so no frame is hurried to make up for it.
class FramePacer {
  public:
    using Clock = std::function<double()>;      // monotonic seconds
    using Sleep = std::function<void(double)>;  // seconds
    FramePacer(Clock clock, Sleep sleep) : clock_(std::move(clock)), sleep_(std::move(sleep)) {}
    // The platform's monotonic clock and a thread sleep.
    FramePacer();

    // Called once a frame has been shown; waits out the frame at framesPerSecond (none when it is
    // zero or less).
    void EndFrame(int framesPerSecond);

  private:
    Clock clock_;
    Sleep sleep_;
    std::optional<double> frameStart_;  // when the current frame's period began
};

}  // namespace engine
