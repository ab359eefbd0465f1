#include "app/frame_budget.h"

#include <spdlog/spdlog.h>
#include <sys/resource.h>

#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "framework/directors/director.h"

namespace app {

FrameBudget::FrameBudget(engine::MainLoop& loop, std::function<bool()> started)
    : loop_(loop), started_(started ? std::move(started) : [] {
          // The first reset enters the first screen and lays its track: start-up's last frame.
          return Tavrin::Directors::Director::IsApplicationStartedAndReset();
      }) {
    loop.AddHook(engine::Stage::EndOfFrame, "app.frameBudget", [this] { Step(); });
}

FrameBudget::~FrameBudget() {
    if (frames_ == 0) return;
    spdlog::debug("frames: {} shown, {} over the budget of {:.0f} ms, the slowest {:.1f} ms (frame {})",
                  frames_, over_, kBudgetSeconds * 1000.0, slowest_ * 1000.0, slowestFrame_);
}

namespace {

// Seconds the main thread has run, and of them in the kernel: a frame long on the clock but short here
// waited for the CPU; one long in the kernel was mostly the machine's (page faults, reclaim).
FrameBudget::ThreadTimes ThreadSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    const double kernel = seconds(usage.ru_stime);
    return {seconds(usage.ru_utime) + kernel, kernel};
}

}  // namespace

void FrameBudget::Step() {
    // Headless frames run as fast as they can; only a window's frames keep to the clock.
    if (!loop_.platform().hasWindow()) return;
    const double now = loop_.platform().Seconds();
    const ThreadTimes ran = ThreadSeconds();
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
                "frames: frame {} took {:.1f} ms ({:.1f} ms on the main thread, {:.1f} ms of it in the "
                "kernel), "
                "over the budget of {:.0f} ms{}",
                frames_, took * 1000.0, (ran.total - lastRan_.total) * 1000.0,
                (ran.kernel - lastRan_.kernel) * 1000.0, kBudgetSeconds * 1000.0,
                startedAtLast_ ? "" : " (loading)");
        }
    }
    last_ = now;
    lastRan_ = ran;
    startedAtLast_ = started_();
}

}  // namespace app
