#include "app/startup.h"

#include "app/console_log.h"
#include "app/frame_hooks.h"
#include "app/initialization_order.h"
#include "app/install.h"
#include "app/play.h"
#include "app/service_wiring.h"
#include "app/startup_failure_screen.h"
#include "app/startup_progress.h"

#include <iostream>
#include <memory>
#include <optional>

#include "bindings/registration.h"
#include "engine/core/drawing.h"
#include "engine/core/load_phases.h"
#include "engine/core/random.h"
#include "engine/render/texture.h"
#include "framework/core/events.h"
#include "framework/core/initialization_table.h"
#include "framework/directors/director.h"
#include "framework/managers/storage_manager.h"
#include "framework/startup.h"
#include "game/events.h"
#include "game/startup.h"
#include "game/ui/startup.h"
#include "serializer/startup.h"

namespace app {
namespace {

// Every layer's load-phase hooks and start-up registrations, with the services wired first.
void RegisterStartup() {
    WireServices();
    Tavrin::Directors::InitializationTable::SetOrder(InitializationOrder());
    Tavrin::ListenerOrder::Set(FrameListeners());
    Tavrin::Bindings::RegisterLoadPhases();
    Tavrin::RegisterFrameworkStartup();
    Tavrin::Serialization::RegisterSerializerStartup();
    Tavrin::Application::RegisterGameStartup();
}

// The walk's reports go to the loading screen's bar and to the console. The returned handler is
// the one that sets `started`; it must leave the event before `started` goes.
Tavrin::Handler<> LoadFirstScene(bool& started, bool verbose) {
    auto progress = std::make_shared<StartupProgress>(std::cout, StdoutIsTerminal(), verbose);
    Tavrin::Directors::Director::Initialize([progress](float step, std::string_view name) {
        Tavrin::Application::ReportStartupStep(step, name);
        progress->Report(step, name);
    });
    return Tavrin::Events::ApplicationStarted.Add([&started, progress] {
        started = true;
        progress->Started();
    });
}

// The load phases around the first scene; the director's walk then advances in the first frames.
Tavrin::Handler<> StartUp(bool& started, bool verbose) {
    engine::LoadPhases::Run(engine::LoadPhase::Earliest);
    engine::LoadPhases::Run(engine::LoadPhase::AfterCodeLoaded);
    engine::LoadPhases::Run(engine::LoadPhase::BeforeFirstScene);
    Tavrin::Handler<> startedHandler = LoadFirstScene(started, verbose);
    engine::LoadPhases::Run(engine::LoadPhase::AfterFirstScene);
    return startedHandler;
}

// Takes the start-up report off ApplicationStarted when the run ends.
struct StartedReport {
    Tavrin::Handler<> handler;
    ~StartedReport() { Tavrin::Events::ApplicationStarted -= handler; }
};

// Takes the race start's restart off LevelStarted when the run ends.
struct RaceStartReport {
    Tavrin::Handler<int> handler;
    ~RaceStartReport() { Tavrin::Application::Events::LevelStarted -= handler; }
};

// A player at a window sees what stopped the start-up there, not only in a terminal.
bool InWindow(const Session& s) {
    return s.platform && s.platform->hasWindow() && s.renderer && s.renderer->available();
}

int RunSession(Session& session, const std::function<void(Session&)>& installed) {
    const Options& options = session.options;
    Install(session);
    if (installed) installed(session);
    RegisterStartup();
    // The managers store their first values one after another while the game starts; they reach
    // the disk in one write once it has started (or once a failed start is given up).
    std::optional<Tavrin::Managers::StorageManager::Transaction> startupSaves(std::in_place);
    const StartedReport saveStarted{
        Tavrin::Events::ApplicationStarted.Add([&startupSaves] { startupSaves.reset(); })};
    const StartedReport report{StartUp(session.started, options.verbose)};
    // The fixed steps count from the moment the game is ready, so however many frames the start-up
    // took, the physics meets a race's frames the same way.
    const StartedReport restartSteps{
        Tavrin::Events::ApplicationStarted.Add([&session] { session.loop->RestartFixedSteps(); })};
    // Each race restarts its fixed steps and its random stream from the seed and the level, so
    // however long the player spent in the menu (claims, popups, the store), a seed races a level
    // the same way.
    const RaceStartReport raceStart{Tavrin::Application::Events::LevelStarted.Add([&session](int level) {
        session.loop->RestartFixedSteps();
        engine::Random::InitState(session.seed ^
                                  (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(level + 1)));
    })};
    const int exitCode = Play(session);
    if (const std::string& failure = Tavrin::Directors::Director::StartupFailure();
        !failure.empty() && InWindow(session))
        ShowStartupFailure(*session.platform, failure);
    return exitCode;
}

}  // namespace

int Run(const Options& options) {
    return Run(options, nullptr);
}

int Run(const Options& options, const std::function<void(Session&)>& installed) {
    SetUpConsoleLog(options.logLevel);
    // The switch outlives the run; a process that goes on (a test) computes everything again.
    struct DrawingReset {
        ~DrawingReset() {
            engine::SetNothingIsDrawn(false);
            engine::render::Texture::SetDecodeAhead(false);
        }
    } drawingReset;
    Session session(options);
    try {
        return RunSession(session, installed);
    } catch (const std::exception& e) {
        // Logged by whoever catches it; the window shows it first.
        if (InWindow(session)) ShowStartupFailure(*session.platform, e.what());
        throw;
    }
}

}  // namespace app
