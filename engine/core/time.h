#pragma once

#include <cstdint>

namespace engine {

// Frame timing, read by everything that moves. All values in seconds.
class Time {
  public:
    // Scaled time of the current frame (unscaled delta × time scale, capped by maximumDeltaTime).
    static float deltaTime() { return delta_; }
    // Real time of the current frame, capped by maximumDeltaTime, ignoring the time scale.
    static float unscaledDeltaTime() { return unscaledDelta_; }
    // Multiplier of game time; 0 freezes scaled time. Default 1. Negative values are clamped to 0.
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    // Step of the fixed (physics) update in scaled seconds. Default 0.02.
    static float fixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float step);
    // Longest frame the simulation will take in one go. Default 1/3 s.
    static float maximumDeltaTime() { return maxDelta_; }
    static void SetMaximumDeltaTime(float seconds) { maxDelta_ = seconds; }
    // Scaled and unscaled time since start-up.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    // Scaled time at the current fixed step.
    static double fixedTime() { return fixedTime_; }
    // Frames begun since start-up; the first frame is 1.
    static std::int64_t frameCount() { return frameCount_; }
    // True while the fixed steps of a frame run; deltaTime() then answers the fixed step.
    static bool inFixedTimeStep() { return inFixed_; }

    // Main-loop use only.
    static void BeginFrame(float unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    // Back to start-up values; for tests that run several loops in one process.
    static void Reset();

  private:
    static inline float delta_ = 0.f;
    static inline float frameDelta_ = 0.f;
    static inline float unscaledDelta_ = 0.f;
    static inline float timeScale_ = 1.f;
    static inline float fixedDelta_ = 0.02f;
    static inline float maxDelta_ = 1.f / 3.f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace engine
