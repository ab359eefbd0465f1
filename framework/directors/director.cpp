/*
 * Walks the registered classes through start-up over several frames, then lets engine frames
 * through to the framework's own events. Awake records the instance and joins the application
 * events; Initialize starts the walk, and the events it raises come back to the handlers here,
 * which set the flags the frame relay tests. Those flags sit in the shared State, while the
 * start-up mark in Events is changed separately.
 */
#include "framework/directors/director.h"

#include <spdlog/spdlog.h>

#include "engine/core/assert.h"
#include "engine/core/load_phases.h"
#include "engine/core/scene_object.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"

namespace Tavrin::Directors {

Director::Director() {
    Wants(engine::kUpdate | engine::kLateUpdate | engine::kApplicationEvents);
}

// Another director may have become the instance in its own Awake; the check keeps this one's end
// from erasing it.
Director::~Director() {
    if (state().instance == this) state().instance = nullptr;
}

void Director::CreateInstance() {
    engine::SceneObject* object = engine::SceneObject::Create("director");
    object->AddComponent<Director>();
}

void Director::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::BeforeFirstScene, "Director", &Director::CreateInstance);
}

void Director::Reset() {
    Manager::Reset();
    Events::MarkStartUpLoaded(false);
}

void Director::Initialize(InitStepDelegate delegate) {
    Director* director = state().instance;
    ENGINE_ASSERT(director, "Director::Initialize before the director exists");
    director->StartRoutine(director->InitializeEnumerator(std::move(delegate)));
}

std::vector<InitializationType> Director::GetInitializationTypes() {
    std::vector<InitializationType> types = InitializationTable::Collect();
    if (types.empty())
        throw Exception(
            "Unfortunately, it was not possible to determine a sufficient number of classes for "
            "initialization.");
    return types;
}

// This is not a coroutine, so the exception for an empty table reaches the caller directly instead
// of surfacing inside a routine.
engine::Routine Director::InitializeEnumerator(InitStepDelegate delegate) {
    return Walk(GetInitializationTypes(), std::move(delegate));
}

// Both parameters are taken by value because the coroutine lives on after the call; references
// could dangle after the first wait.
engine::Routine Director::Walk(std::vector<InitializationType> types, InitStepDelegate delegate) {
    const float count = static_cast<float>(types.size());
    float counter = 0.f;
    for (const InitializationType& type : types) {
        // With four classes the reports are 0, 0.25, 0.5 and 0.75.
        if (delegate) delegate(counter / count, type.bareName());
        counter += 1.f;
        // The wait puts a frame between the report and the work, so a display can show the name
        // first.
        co_await engine::NextFrame{};
        try {
            if (type.initialize) type.initialize();
            if (type.bindHandlers) type.bindHandlers();
        } catch (const std::exception& e) {
            // The walk ends here, as it must, but the reason names the class at fault.
            spdlog::error("Start-up stopped at <b>{}</b>: {}", type.qualifiedName, e.what());
            State& s = state();
            s.startupFailure = std::string(type.qualifiedName) + ": " + e.what();
            if (s.startupFailureHandler) s.startupFailureHandler(s.startupFailure);
            // Leaving here skips the events below, so a failed walk does not open the frame relay.
            co_return;
        }
        co_await engine::NextFrame{};
    }
    Events::ApplicationLoaded.Call();
    Events::MarkStartUpLoaded(true);
    Events::ApplicationStarted.Call();
    Events::RequestReset();
}

void Director::Awake() {
    Manager::RegisterReset(kManager);
    state().instance = this;
    Subscribe();
}

void Director::Start() {
    Events::DirectorStarted.Call();
}

void Director::Subscribe() {
    connections_.Connect(Events::ApplicationLoaded, Bind<&Director::OnApplicationLoaded>(this));
    connections_.Connect(Events::ApplicationStarted, Bind<&Director::OnApplicationStarted>(this));
    connections_.Connect(Events::ApplicationFinished, Bind<&Director::OnApplicationFinished>(this));
    connections_.Connect(Events::PostReset, Bind<&Director::OnPostReset>(this));
}

void Director::OnApplicationLoaded() {
    state().isApplicationLoaded = true;
}

void Director::OnApplicationStarted() {
    state().isApplicationStarted = true;
}

void Director::OnApplicationFinished() {
    // Clearing the started flag is enough to shut the frame relay; the reset flag keeps its value.
    state().isApplicationLoaded = state().isApplicationStarted = false;
    Events::MarkStartUpLoaded(false);
}

void Director::OnPostReset() {
    state().isApplicationReset = true;
}

// After ApplicationStarted the relay still waits for OnPostReset, so listeners get no frame before
// the first reset.
void Director::Update() {
    if (IsApplicationStartedAndReset()) Events::Update.Call();
}

void Director::LateUpdate() {
    if (IsApplicationStartedAndReset()) Events::LateUpdate.Call();
}

// Focus and pause raise the same events independently, with no memory of the last one, so
// listeners may get ApplicationPaused twice in a row.
void Director::OnApplicationFocus(bool hasFocus) {
    if (!state().platformPausesApplication) return;
    if (hasFocus)
        Events::ApplicationResumed.Call();
    else
        Events::ApplicationPaused.Call(false);
}

void Director::OnApplicationPause(bool paused) {
    if (!state().platformPausesApplication) return;
    if (paused)
        Events::ApplicationPaused.Call(false);
    else
        Events::ApplicationResumed.Call();
}

void Director::OnApplicationQuit() {
    Events::ApplicationFinished.Call();
}

}  // namespace Tavrin::Directors
