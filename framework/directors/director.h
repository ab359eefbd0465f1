#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "framework/core/connections.h"
#include "framework/core/initialization_table.h"
#include "framework/core/static_manager.h"
#include "framework/entities/base.h"

namespace Tavrin::Directors {

// Owns start-up and the framework's per-frame heartbeat. Start-up initializes every registered
// class one per frame pair with progress reports, then raises ApplicationLoaded, ApplicationStarted
// and the first reset; from then on every frame is relayed as Update and LateUpdate.
class Director : public Entities::Base {
  public:
    // (index / count, bare class name) of the class about to be initialized; 1 is never reported.
    using InitStepDelegate = std::function<void(float progress, std::string_view name)>;

    Director();
    ~Director() override;

    static Director* instance() { return state().instance; }
    // Starts the walk as a routine on the director; the first report comes before this returns.
    static void Initialize(InitStepDelegate delegate);
    static bool IsApplicationLoaded() { return state().isApplicationLoaded; }
    static bool IsApplicationStarted() { return state().isApplicationStarted; }
    static bool IsApplicationStartedAndReset() {
        return state().isApplicationStarted && state().isApplicationReset;
    }
    // Why the walk stopped ("<class>: <reason>"); empty while it runs or once it has finished.
    static const std::string& StartupFailure() { return state().startupFailure; }
    // Called once with StartupFailure() when the walk stops at a failing class, so the application
    // can say why and exit rather than idle on a game that never starts.
    static void SetStartupFailureHandler(std::function<void(const std::string&)> handler) {
        state().startupFailureHandler = std::move(handler);
    }

    // The director's start-up hook: a scene object "director" carrying the director.
    static void CreateInstance();
    // Registers CreateInstance for the phase before the first scene.
    static void RegisterLoadPhase();
    // Forgets the flags and the instance; registered with the ResetRegistry as the director wakes.
    static void Reset();

    // Whether the platform's focus and pause notifications become ApplicationPaused and
    // ApplicationResumed (the default). A phone stops the whole process when it leaves the
    // foreground, so pausing the tweens and the music there is all that is left to do. On the
    // desktop the loop, the physics and the race run on behind another window, so the desktop turns
    // this off: pausing the tweens alone would tear the race's timed steps from its physics.
    static void SetPlatformPausesApplication(bool pauses) { state().platformPausesApplication = pauses; }

    virtual std::vector<InitializationType> GetInitializationTypes();
    // The walk. Finding no class fails here, before the routine exists.
    virtual engine::Routine InitializeEnumerator(InitStepDelegate delegate);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    virtual void Subscribe();
    virtual void OnApplicationLoaded();
    virtual void OnApplicationStarted();
    virtual void OnApplicationFinished();
    virtual void OnPostReset();

  private:
    static engine::Routine Walk(std::vector<InitializationType> types, InitStepDelegate delegate);

    // The application events Subscribe joined, left when the director goes.
    Connections connections_;

    // What the game's reset wipes.
    struct State {
        Director* instance = nullptr;
        bool isApplicationLoaded = false;
        bool isApplicationStarted = false;
        bool isApplicationReset = false;
        std::string startupFailure;
        std::function<void(const std::string&)> startupFailureHandler;
        bool platformPausesApplication = true;
    };
    using Manager = StaticManager<State, ManagerHandlers::None>;
    static constexpr Manager::Definition kManager{.name = "Tavrin.Directors.Director"};
    static State& state() { return Manager::state(); }
};

}  // namespace Tavrin::Directors
