/*
 * Drives the engine's time scale and physics step from race events and phase entries. Entering the
 * jetpack phase eases time down, setting the power bar eases it back to 1, and a landing eases it
 * to 1 while restoring the physics step. The handle of the running tween is shared state: a new
 * change or a reset kills the old tween first, so two of them do not write the time scale against
 * each other. The default step has to be captured before a flight changes it, which is why
 * start-up stores it.
 */
#include "game/racers/managers/time_scale_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.TimeScaleManager";

struct State {
    // Stands only until EnsureInitialized overwrites it with the engine's own step.
    float defaultFixedDeltaTime = 0.02f;
    engine::tween::Sequence timeChangeTween;
};
using Manager = StaticManager<State>;

// Stops the tween where it is, without jumping to its end value, and drops the handle so that the
// state no longer refers to it.
void KillTween() {
    Manager::state().timeChangeTween.Kill(false);
    Manager::state().timeChangeTween = {};
}

void OnJetpackEnter() {
    const float end = LevelsManager::IsTutorialLevel() ? TimeScaleManager::tutorialJetpackTimeScale
                                                       : TimeScaleManager::jetpackTimeScale;
    TimeScaleManager::ChangeTimeScale(SettingsManager::settings().jetpackEnterTime, end);
}

void OnPowerBarSet() {
    TimeScaleManager::ChangeTimeScale(0.5f, 1.f);
}

void OnPlayerJetpackStarted() {
    engine::Time::SetFixedDeltaTime(TimeScaleManager::jetpackFixedDeltaTime);
}

void OnPlayerLanded(Entities::Player*) {
    TimeScaleManager::ResetFixedDeltaTime();
    TimeScaleManager::ChangeTimeScale(0.2f, 1.f);
}

void OnPreReset() {
    TimeScaleManager::ResetFixedDeltaTime();
    TimeScaleManager::ResetTimeScale();
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Application::Events::PowerBarSet, &OnPowerBarSet),
                Subscriptions::On(Application::Events::PlayerJetpackStarted, &OnPlayerJetpackStarted),
                Subscriptions::On(Application::RacerEvents::PlayerLanded, &OnPlayerLanded),
                Subscriptions::On(Tavrin::Events::PreReset, &OnPreReset)});
    return handlers;
}

StateSubscriptions& PhaseHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kGlobalState,
                                       {{"GlobalStateJetpackEnter", &OnJetpackEnter},
                                        {"GlobalStateFinishEnter", &TimeScaleManager::ResetTimeScale}});
    return handlers;
}

// Works through Manager::state() rather than its parameter, and leaves the tween alone while the
// handlers are not subscribed.
void StopTween(State&) {
    if (Handlers().subscribed()) KillTween();
}

constexpr Manager::Definition kManager{
    .handlers = &Handlers, .stateHandlers = &PhaseHandlers, .reset = &StopTween};

}  // namespace

void TimeScaleManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) { s.defaultFixedDeltaTime = engine::Time::fixedDeltaTime(); });
}

void TimeScaleManager::BindHandlers() {
    Manager::RegisterReset(kManager);
    PhaseHandlers().Bind();
}

// Listeners are told before the old tween is killed. The getter reads the current scale, so an
// interrupted change carries on from where it stopped: a slow-down to 0.1 cut off at 0.4 is
// followed by a rise from 0.4. The tween runs unscaled because it alters the very clock it would
// otherwise be timed by.
void TimeScaleManager::ChangeTimeScale(float time, float endValue) {
    Application::Events::TimeScaleChangeStarted.Call(time, endValue);
    KillTween();
    Manager::state().timeChangeTween =
        engine::tween::Start(engine::tween::To([] { return engine::Time::timeScale(); },
                                               [](float v) { engine::Time::SetTimeScale(v); }, endValue,
                                               time))
            .SetUnscaled(true);
}

// The kill comes before the assignment, otherwise the running tween would overwrite the 1 at its
// next update.
void TimeScaleManager::ResetTimeScale() {
    Application::Events::TimeScaleChangeReset.Call();
    KillTween();
    engine::Time::SetTimeScale(1.f);
}

void TimeScaleManager::ResetFixedDeltaTime() {
    engine::Time::SetFixedDeltaTime(Manager::state().defaultFixedDeltaTime);
}

float TimeScaleManager::defaultFixedDeltaTime() {
    return Manager::state().defaultFixedDeltaTime;
}

}  // namespace Tavrin::Application::Managers
