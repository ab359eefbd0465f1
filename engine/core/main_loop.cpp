#include "engine/core/main_loop.h"

#include <algorithm>
#include <atomic>
#include <csignal>

#include <unistd.h>

#include "engine/core/assert.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {
std::atomic<bool> g_signalQuit{false};
// Set while a loop runs its frames: only then is there someone to hear the first signal.
std::atomic<bool> g_framesRunning{false};
volatile std::sig_atomic_t g_quitSignal = SIGTERM;
// How long a heard signal waits for the loop to end its frame before the process ends anyway.
constexpr unsigned kQuitGraceSeconds = 5;

extern "C" void EndTheDefaultWay(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void OnQuitGraceOver(int) {
    EndTheDefaultWay(g_quitSignal);
}

// While frames run, the first signal asks the loop to quit at the end of its frame, and a frame
// that blocks (so the question goes unheard) ends the process once the grace is over; a second
// signal ends it at once. Outside the frames (the load phases of start-up, the shutdown) nothing
// would hear the question, so the signal ends the process the default way: a stalled start-up
// stops at the first SIGTERM. Saves are atomic, so ending anywhere leaves a whole save.
extern "C" void OnQuitSignal(int signal) {
    if (!g_framesRunning.load() || g_signalQuit.exchange(true)) EndTheDefaultWay(signal);
    g_quitSignal = signal;
    std::signal(SIGALRM, OnQuitGraceOver);
    ::alarm(kQuitGraceSeconds);
}
}  // namespace

std::string_view StageName(Stage stage) {
    constexpr std::string_view names[kStageCount] = {"Input",    "FixedUpdate", "Physics",   "Update",
                                                     "Routines", "LateUpdate",  "Tweens",    "Effects",
                                                     "Render",   "Present",     "EndOfFrame"};
    return names[static_cast<int>(stage)];
}

MainLoop::MainLoop(World& world, Platform& platform, LoopSettings settings)
    : world_(world), platform_(platform), settings_(settings) {
    events_.reserve(16);
}

MainLoop::MainLoop(World& world, Platform& platform, LoopSettings settings, HookTable table)
    : MainLoop(world, platform, settings) {
    placed_ = true;
    int previous = -1;
    for (StageHooks& entry : table) {
        const int stage = static_cast<int>(entry.stage);
        ENGINE_ASSERT(stage > previous, "hook table: stage " + std::string(StageName(entry.stage)) +
                                            " is listed twice or out of frame order");
        previous = stage;
        places_[stage] = std::move(entry.hooks);
    }
    auto listings = [this](const std::string& name) {
        std::ptrdiff_t count = 0;
        for (const std::vector<std::string>& names : places_)
            count += std::count(names.begin(), names.end(), name);
        return count;
    };
    for (const std::vector<std::string>& names : places_)
        for (const std::string& name : names)
            ENGINE_ASSERT(listings(name) == 1, "hook table: '" + name + "' is listed twice");
}

void MainLoop::InstallSignalHandlers() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool MainLoop::quitRequested() const {
    return quitRequested_ || g_signalQuit.load();
}

void MainLoop::AddHook(Stage stage, std::string name, std::function<void()> hook) {
    std::vector<Hook>& hooks = hooks_[static_cast<int>(stage)];
    ENGINE_ASSERT(std::none_of(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.name == name; }),
                  "frame hook '" + name + "' is added twice");
    if (!placed_) {
        hooks.push_back(Hook{std::move(name), std::move(hook)});
        return;
    }
    const std::vector<std::string>& places = places_[static_cast<int>(stage)];
    const auto place = std::find(places.begin(), places.end(), name);
    ENGINE_ASSERT(place != places.end(), "frame hook '" + name + "' has no place in stage " +
                                             std::string(StageName(stage)) + " of the hook table");
    const int index = static_cast<int>(place - places.begin());
    const auto before =
        std::find_if(hooks.begin(), hooks.end(), [index](const Hook& h) { return h.place > index; });
    hooks.insert(before, Hook{std::move(name), std::move(hook), index});
}

std::vector<std::string_view> MainLoop::hookNames(Stage stage) const {
    std::vector<std::string_view> names;
    for (const Hook& hook : hooks_[static_cast<int>(stage)]) names.push_back(hook.name);
    return names;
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
    RunHooks(Stage::Effects);
    RunHooks(Stage::Render);
    platform_.Present();
    RunHooks(Stage::Present);
    world_.FlushDestroyed();
    RunHooks(Stage::EndOfFrame);
}

std::int64_t MainLoop::Run() {
    std::int64_t frames = 0;
    {
        struct FramesRunning {
            FramesRunning() { g_framesRunning = true; }
            // The frames ended: a grace still running is for a frame that did not block.
            ~FramesRunning() {
                g_framesRunning = false;
                ::alarm(0);
            }
        } running;
        while (!quitRequested() && (settings_.maxFrames == 0 || frames < settings_.maxFrames)) {
            RunFrame();
            ++frames;
        }
    }
    world_.BroadcastQuit();
    return frames;
}

}  // namespace engine
