#include "app/startup.h"

#include "app/install.h"
#include "app/play.h"
#include "app/service_wiring.h"

#include <spdlog/spdlog.h>
#include <cstdio>

#include "bindings/registration.h"
#include "engine/core/load_phases.h"
#include "framework/core/director.h"
#include "framework/core/events.h"
#include "framework/startup.h"
#include "game/startup.h"
#include "serializer/startup.h"

namespace app {
namespace {

// Every layer's load-phase hooks and start-up registrations, with the services wired first.
void RegisterStartup() {
    WireServices();
    Tavrin::Bindings::RegisterLoadPhases();
    Tavrin::RegisterFrameworkStartup();
    Tavrin::Serialization::RegisterSerializerStartup();
    Tavrin::Application::RegisterGameStartup();
}

// Stands in for the loading screen until it exists: the walk's reports go to the console.
void LoadFirstScene(bool& started) {
    Tavrin::Directors::Director::Initialize([](float progress, std::string_view name) {
        std::printf("loading %3d%% %.*s\n", static_cast<int>(progress * 100.f), static_cast<int>(name.size()),
                    name.data());
        std::fflush(stdout);
    });
    (void)Tavrin::Events::ApplicationStarted.Add([&started] {
        started = true;
        std::printf("started\n");
        std::fflush(stdout);
    });
}

// The load phases around the first scene; the director's walk then advances in the first frames.
void StartUp(bool& started) {
    engine::LoadPhases::Run(engine::LoadPhase::Earliest);
    engine::LoadPhases::Run(engine::LoadPhase::AfterCodeLoaded);
    engine::LoadPhases::Run(engine::LoadPhase::BeforeFirstScene);
    LoadFirstScene(started);
    engine::LoadPhases::Run(engine::LoadPhase::AfterFirstScene);
}

}  // namespace

int Run(const Options& options) {
    spdlog::set_pattern("[%l] %v");
    Session session(options);
    Install(session);
    RegisterStartup();
    StartUp(session.started);
    return Play(session);
}

}  // namespace app
