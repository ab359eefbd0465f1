#include "app/frame_budget.h"

#include <spdlog/spdlog.h>
#include <time.h>

#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "framework/directors/director.h"

namespace app {

FrameBudget::FrameBudget(engine::MainLoop& loop, std::function<bool()> started)
    : loop_(loop), started_(started ? std::move(started) : [] {
          return Tavrin::Directors::Director::IsApplicationStarted();
      }) {
    loop.AddHook(engine::Stage::EndOfFrame, "app.frameBudget", [this] { Step(); });
}

FrameBudget::~FrameBudget() {
    if (frames_ == 0) return;
    spdlog::debug("frames: {} shown, {} over the budget of {:.0f} ms, the slowest {:.1f} ms (frame {})",
                  frames_, over_, kBudgetSeconds * 1000.0, slowest_ * 1000.0, slowestFrame_);
}

namespace {

// Seconds the main thread has run: a frame long on the clock but short here waited for the CPU.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

void FrameBudget::Step() {
    // Headless frames run as fast as they can; only a window's frames keep to the clock.
    if (!loop_.platform().hasWindow()) return;
    const double now = loop_.platform().Seconds();
    const double ran = ThreadSeconds();
    ++frames_;
    if (last_ >= 0.0) {
        const double took = now - last_;
        if (took > slowest_) {
            slowest_ = took;
            slowestFrame_ = frames_;
        }
        if (took > kBudgetSeconds) {
            ++over_;
            spdlog::debug(
                "frames: frame {} took {:.1f} ms ({:.1f} ms on the main thread), over the budget of {:.0f} "
                "ms{}",
                frames_, took * 1000.0, (ran - lastRan_) * 1000.0, kBudgetSeconds * 1000.0,
                startedAtLast_ ? "" : " (loading)");
        }
    }
    last_ = now;
    lastRan_ = ran;
    startedAtLast_ = started_();
}

}  // namespace app
