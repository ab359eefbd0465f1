#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
//   Effects      particles and sound follow what moved this frame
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
    Effects,
    Render,
    Present,
    EndOfFrame
};
inline constexpr int kStageCount = 11;

// The stage's name as the table above spells it.
std::string_view StageName(Stage stage);

// Where each hook runs inside its stage: the stages that take hooks, in frame order, each with the
// names of its hooks in the order they run. The app owns the table; engine modules only name their
// hooks and the stage they need.
struct StageHooks {
    Stage stage;
    std::vector<std::string> hooks;
};
using HookTable = std::vector<StageHooks>;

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
    // Hooks of a stage run in the order they are added.
    MainLoop(World& world, Platform& platform, LoopSettings settings);
    // Hooks of a stage run in the table's order, whatever the order they are added in; a hook the
    // table does not place in its stage is a programming error, and so is a table that lists a
    // stage out of frame order or a name twice.
    MainLoop(World& world, Platform& platform, LoopSettings settings, HookTable table);

    // Engine modules hook into the frame here at start-up. A name is added once.
    void AddHook(Stage stage, std::string name, std::function<void()> hook);
    // The names of the stage's hooks, in the order they run.
    std::vector<std::string_view> hookNames(Stage stage) const;

    // One whole frame.
    void RunFrame();
    // Frames until quit or maxFrames; then the quit notification. Returns the frames run.
    std::int64_t Run();
    // Drops the time gathered towards the next fixed step, so the fixed steps count from now.
    void RestartFixedSteps() { accumulator_ = 0.0; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const;
    // Ctrl-C and SIGTERM ask the running loop to quit through the normal notification; one that
    // comes while no loop runs its frames (start-up's load phases), or whose frame blocks for more
    // than a few seconds, ends the process the default way.
    static void InstallSignalHandlers();

    Platform& platform() { return platform_; }
    const LoopSettings& settings() const { return settings_; }

  private:
    void RunHooks(Stage stage);
    void HandleEvents();

    struct Hook {
        std::string name;
        std::function<void()> run;
        int place = 0;  // index in the table's list of the stage
    };
    World& world_;
    Platform& platform_;
    LoopSettings settings_;
    std::array<std::vector<Hook>, kStageCount> hooks_;
    bool placed_ = false;  // built with a hook table
    std::array<std::vector<std::string>, kStageCount> places_;
    std::vector<PlatformEvent> events_;
    double lastSeconds_ = -1.0;
    double accumulator_ = 0.0;
    bool quitRequested_ = false;
};

}  // namespace engine
