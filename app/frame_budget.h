#pragma once

#include <cstdint>
#include <functional>

namespace engine {
class MainLoop;
}

namespace app {

// Times the frames a window shows by the wall clock, present to present (headless, nothing). A frame over the
// budget is a hitch the player sees: each is logged (debug) with how long it took and what the game was
// doing, and the run's count and slowest frame are logged when it ends. A frame that began before the game
// had started and made its first reset is loading, and says so: that reset enters the first screen and lays
// its track.
class FrameBudget {
  public:
    // Three frames of sixty a second.
    static constexpr double kBudgetSeconds = 0.05;

    // `started` tells whether the game has started (the director's flag unless a test says otherwise).
    explicit FrameBudget(engine::MainLoop& loop, std::function<bool()> started = {});
    FrameBudget(const FrameBudget&) = delete;
    FrameBudget& operator=(const FrameBudget&) = delete;
    ~FrameBudget();

    struct ThreadTimes {
        double total = 0.0, kernel = 0.0;  // CPU seconds
    };

  private:
    void Step();

    engine::MainLoop& loop_;
    std::function<bool()> started_;
    bool startedAtLast_ = false;  // whether the game had started when the last frame ended
    double last_ = -1.0;
    ThreadTimes lastRan_;  // the main thread's CPU seconds at the last frame
    double slowest_ = 0.0;
    std::int64_t frames_ = 0, slowestFrame_ = 0, over_ = 0;
};

}  // namespace app
