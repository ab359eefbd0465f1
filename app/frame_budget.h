#pragma once

#include <cstdint>

namespace engine {
class MainLoop;
}

namespace app {

// Times the frames a window shows by the wall clock, present to present (headless, nothing). A frame over the
// budget is a hitch the player sees: each is logged (debug) with how long it took and what the game was
// doing, and the run's count and slowest frame are logged when it ends.
class FrameBudget {
  public:
    // Three frames of sixty a second.
    static constexpr double kBudgetSeconds = 0.05;

    explicit FrameBudget(engine::MainLoop& loop);
    FrameBudget(const FrameBudget&) = delete;
    FrameBudget& operator=(const FrameBudget&) = delete;
    ~FrameBudget();

  private:
    void Step();

    engine::MainLoop& loop_;
    double last_ = -1.0;
    double lastRan_ = 0.0;  // the main thread's CPU seconds at the last frame
    double slowest_ = 0.0;
    std::int64_t frames_ = 0, slowestFrame_ = 0, over_ = 0;
};

}  // namespace app
