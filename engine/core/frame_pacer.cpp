/*
 * Paces a loop by sleeping until a deadline counted from the period's start.
 */
#include "engine/core/frame_pacer.h"

#include <chrono>
#include <thread>

namespace engine {

FramePacer::FramePacer()
    : FramePacer(
          [] {
              using Seconds = std::chrono::duration<double>;
              return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

void FramePacer::EndFrame(int framesPerSecond) {
    const double now = clock_();
    // The first frame, or one without a target, only marks the time.
    if (framesPerSecond <= 0 || !frameStart_) {
        frameStart_ = now;
        return;
    }
    const double period = 1.0 / framesPerSecond;
    // At 50 frames per second, a period begun at 1.000 and checked at 1.015 sleeps 0.005; the next
    // starts at 1.020.
    const double deadline = *frameStart_ + period;
    if (now < deadline) {
        sleep_(deadline - now);
        frameStart_ = deadline;
    } else {
        frameStart_ = now;
    }
}

}  // namespace engine
