#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/platform.h"

namespace engine {

class World;

// The order of one frame. FixedUpdate and Physics repeat once per fixed step due this frame.
//
//   Input        platform events, pointer and keys; focus/pause/quit notifications
//   FixedUpdate  components' FixedUpdate           } once per fixed step
//   Physics      simulation step, contacts         }
//   Update       Start of new components, then Update
//   Routines     per-frame routines resume
//   LateUpdate   components' LateUpdate
//   Tweens       tween sequences advance
//   Render       cameras draw
//   Present      the frame is shown
//   EndOfFrame   destroyed objects are freed
enum class Stage {
    Input,
    FixedUpdate,
    Physics,
    Update,
    Routines,
    LateUpdate,
    Tweens,
    Render,
    Present,
    EndOfFrame
};
inline constexpr int kStageCount = 10;

struct LoopSettings {
    // Every frame advances exactly frameDelta seconds, whatever the wall clock says.
    bool deterministic = false;
    float frameDelta = 1.f / 60.f;
    // Stop after this many frames; 0 runs until quit.
    std::int64_t maxFrames = 0;
    // Upper bound of fixed steps in one frame, so a slow frame cannot spiral.
    int maxFixedSteps = 8;
};

class MainLoop {
  public:
    MainLoop(World& world, Platform& platform, LoopSettings settings);

    // Engine modules hook into the frame here at start-up; hooks of a stage run in order.
    void AddHook(Stage stage, std::string name, std::function<void()> hook);

    // One whole frame.
    void RunFrame();
    // Frames until quit or maxFrames; then the quit notification. Returns the frames run.
    std::int64_t Run();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const;
    // Ctrl-C and SIGTERM ask the running loop to quit through the normal notification.
    static void InstallSignalHandlers();

    Platform& platform() { return platform_; }
    const LoopSettings& settings() const { return settings_; }

  private:
    void RunHooks(Stage stage);
    void HandleEvents();

    struct Hook {
        std::string name;
        std::function<void()> run;
    };
    World& world_;
    Platform& platform_;
    LoopSettings settings_;
    std::array<std::vector<Hook>, kStageCount> hooks_;
    std::vector<PlatformEvent> events_;
    double lastSeconds_ = -1.0;
    double accumulator_ = 0.0;
    bool quitRequested_ = false;
};

}  // namespace engine
