#include "game/racers/managers/time_scale_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.TimeScaleManager";

struct State {
    bool initialized = false;
    float defaultFixedDeltaTime = 0.02f;
    engine::tween::Sequence timeChangeTween;
};

State& Get() {
    static State state;
    return state;
}

void KillTween() {
    Get().timeChangeTween.Kill(false);
    Get().timeChangeTween = {};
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
                Subscriptions::On(Application::Events::PlayerLanded, &OnPlayerLanded),
                Subscriptions::On(Tavrin::Events::PreReset, &OnPreReset)});
    return handlers;
}

StateSubscriptions& PhaseHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kGlobalState,
                                       {{"GlobalStateJetpackEnter", &OnJetpackEnter},
                                        {"GlobalStateFinishEnter", &TimeScaleManager::ResetTimeScale}});
    return handlers;
}

void ResetManager() {
    if (Handlers().subscribed()) KillTween();
    Handlers().Unsubscribe();
    PhaseHandlers().Unbind();
    Get() = State{};
}

}  // namespace

void TimeScaleManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register(kName, &ResetManager);
    s.defaultFixedDeltaTime = engine::Time::fixedDeltaTime();
    Handlers().Subscribe();
}

void TimeScaleManager::BindHandlers() {
    ResetRegistry::Register(kName, &ResetManager);
    PhaseHandlers().Bind();
}

void TimeScaleManager::ChangeTimeScale(float time, float endValue) {
    Application::Events::TimeScaleChangeStarted.Call(time, endValue);
    KillTween();
    Get().timeChangeTween =
        engine::tween::Start(engine::tween::To([] { return engine::Time::timeScale(); },
                                               [](float v) { engine::Time::SetTimeScale(v); }, endValue,
                                               time))
            .SetUnscaled(true);
}

void TimeScaleManager::ResetTimeScale() {
    Application::Events::TimeScaleChangeReset.Call();
    KillTween();
    engine::Time::SetTimeScale(1.f);
}

void TimeScaleManager::ResetFixedDeltaTime() {
    engine::Time::SetFixedDeltaTime(Get().defaultFixedDeltaTime);
}

float TimeScaleManager::defaultFixedDeltaTime() {
    return Get().defaultFixedDeltaTime;
}

}  // namespace Tavrin::Application::Managers
