#include "game/racers/managers/time_scale_manager.h"

#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/subscribe_to_state.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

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

}  // namespace

void TimeScaleManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    s.defaultFixedDeltaTime = engine::Time::fixedDeltaTime();
    Application::Events::PowerBarSet += &OnPowerBarSet;
    Application::Events::PlayerJetpackStarted += &OnPlayerJetpackStarted;
    Application::Events::PlayerLanded += &OnPlayerLanded;
    Tavrin::Events::PreReset += &OnPreReset;
}

void TimeScaleManager::BindHandlers() {
    Attributes::SubscribeToGlobalStateAttribute::Subscribe(
        StatesManager::globalStateMachine(),
        {{"GlobalStateJetpackEnter", &OnJetpackEnter}, {"GlobalStateFinishEnter", &ResetTimeScale}});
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

void TimeScaleManager::ResetForTests() {
    State& s = Get();
    if (s.initialized) {
        Application::Events::PowerBarSet -= &OnPowerBarSet;
        Application::Events::PlayerJetpackStarted -= &OnPlayerJetpackStarted;
        Application::Events::PlayerLanded -= &OnPlayerLanded;
        Tavrin::Events::PreReset -= &OnPreReset;
        KillTween();
    }
    s = State{};
}

}  // namespace Tavrin::Application::Managers
