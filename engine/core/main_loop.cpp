#include "engine/core/main_loop.h"

#include <atomic>
#include <csignal>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {
std::atomic<bool> g_signalQuit{false};
extern "C" void OnQuitSignal(int) {
    g_signalQuit.store(true);
}
}  // namespace

MainLoop::MainLoop(World& world, Platform& platform, LoopSettings settings)
    : world_(world), platform_(platform), settings_(settings) {
    events_.reserve(16);
}

void MainLoop::InstallSignalHandlers() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool MainLoop::quitRequested() const {
    return quitRequested_ || g_signalQuit.load();
}

void MainLoop::AddHook(Stage stage, std::string name, std::function<void()> hook) {
    hooks_[static_cast<int>(stage)].push_back(Hook{std::move(name), std::move(hook)});
}

void MainLoop::RunHooks(Stage stage) {
    for (const Hook& hook : hooks_[static_cast<int>(stage)]) hook.run();
}

void MainLoop::HandleEvents() {
    events_.clear();
    platform_.PollEvents(events_);
    for (const PlatformEvent& e : events_) {
        switch (e.type) {
            case PlatformEvent::Type::Quit:
                quitRequested_ = true;
                break;
            case PlatformEvent::Type::FocusGained:
                world_.BroadcastFocus(true);
                break;
            case PlatformEvent::Type::FocusLost:
                world_.BroadcastFocus(false);
                break;
            case PlatformEvent::Type::Paused:
                world_.BroadcastPause(true);
                break;
            case PlatformEvent::Type::Resumed:
                world_.BroadcastPause(false);
                break;
            case PlatformEvent::Type::Resized:
                break;
        }
    }
}

void MainLoop::RunFrame() {
    Input::BeginFrame();
    HandleEvents();
    RunHooks(Stage::Input);

    float delta = settings_.frameDelta;
    if (!settings_.deterministic) {
        double now = platform_.Seconds();
        delta = lastSeconds_ < 0.0 ? settings_.frameDelta : static_cast<float>(now - lastSeconds_);
        lastSeconds_ = now;
    }
    Time::BeginFrame(delta);

    world_.RunStarts();
    accumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    for (int steps = 0; accumulator_ >= step && steps < settings_.maxFixedSteps; ++steps) {
        Time::BeginFixedStep();
        world_.RunFixedUpdate();
        RunHooks(Stage::FixedUpdate);
        RunHooks(Stage::Physics);
        Time::EndFixedStep();
        accumulator_ -= step;
    }
    // Time the loop could not catch up on is dropped, not carried into later frames.
    if (accumulator_ >= step) accumulator_ = 0.0;

    world_.RunStarts();
    world_.RunUpdate();
    RunHooks(Stage::Update);
    world_.RunRoutines();
    RunHooks(Stage::Routines);
    world_.RunLateUpdate();
    RunHooks(Stage::LateUpdate);
    RunHooks(Stage::Tweens);
    RunHooks(Stage::Render);
    platform_.Present();
    RunHooks(Stage::Present);
    world_.FlushDestroyed();
    RunHooks(Stage::EndOfFrame);
}

std::int64_t MainLoop::Run() {
    std::int64_t frames = 0;
    while (!quitRequested() && (settings_.maxFrames == 0 || frames < settings_.maxFrames)) {
        RunFrame();
        ++frames;
    }
    world_.BroadcastQuit();
    return frames;
}

}  // namespace engine
