/*
 * Keeps the frame clock: BeginFrame sets a frame's deltas and advances the totals, then each
 * BeginFixedStep and EndFixedStep pair lends delta_ to the fixed step and gives it back.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

void Time::SetFixedDeltaTime(float step) {
    fixedDelta_ = std::max(step, 0.0001f);
}

void Time::BeginFrame(float unscaledDelta) {
    // With the default cap, a measured 0.5 s counts as 1/3 s, in unscaledTime_ too.
    unscaledDelta_ = std::clamp(unscaledDelta, 0.f, maxDelta_);
    frameDelta_ = unscaledDelta_ * timeScale_;
    delta_ = frameDelta_;
    unscaledTime_ += unscaledDelta_;
    time_ += frameDelta_;
    ++frameCount_;
}

void Time::BeginFixedStep() {
    inFixed_ = true;
    delta_ = fixedDelta_;
    fixedTime_ += fixedDelta_;
}

void Time::EndFixedStep() {
    inFixed_ = false;
    delta_ = frameDelta_;
}

void Time::Reset() {
    delta_ = frameDelta_ = unscaledDelta_ = 0.f;
    timeScale_ = 1.f;
    fixedDelta_ = 0.02f;
    maxDelta_ = 1.f / 3.f;
    time_ = unscaledTime_ = fixedTime_ = 0.0;
    frameCount_ = 0;
    inFixed_ = false;
}

}  // namespace engine
