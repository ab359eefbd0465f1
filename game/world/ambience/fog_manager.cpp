#include "game/world/ambience/fog_manager.h"

#include "engine/render/render_settings.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

using engine::render::RenderSettings;

constexpr std::string_view kName = "Tavrin.Application.Managers.FogManager";

struct State {
    bool initialized = false;
    float defaultFogStart = 0.f;
    float defaultFogEnd = 0.f;
    engine::tween::Sequence startTween;
    engine::tween::Sequence endTween;
};

State& Get() {
    static State state;
    return state;
}

void KillTweens() {
    State& s = Get();
    s.startTween.Kill(false);
    s.endTween.Kill(false);
    s.startTween = {};
    s.endTween = {};
}

void OnReset() {
    // A finish fog still closing in would otherwise overwrite the defaults after the reset.
    KillTweens();
    RenderSettings::SetFogStartDistance(Get().defaultFogStart);
    RenderSettings::SetFogEndDistance(Get().defaultFogEnd);
}

void OnPlayerFinished(Entities::Player*) {
    if (!FogManager::IsEnable()) return;
    const Settings::Application& settings = SettingsManager::settings();
    FogManager::ChangeFog(settings.jetpackEnterTime * 0.8f, settings.jetpackFogStart, settings.jetpackFogEnd);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Tavrin::Events::Reset, &OnReset),
                Subscriptions::On(Application::Events::PlayerFinished, &OnPlayerFinished)});
    return handlers;
}

void ResetManager() {
    if (Handlers().subscribed()) KillTweens();
    Handlers().Unsubscribe();
    Get() = State{};
}

}  // namespace

void FogManager::EnsureInitialized() {
    State& s = Get();
    if (s.initialized) return;
    s.initialized = true;
    ResetRegistry::Register(kName, &ResetManager);
    s.defaultFogStart = RenderSettings::fogStartDistance();
    s.defaultFogEnd = RenderSettings::fogEndDistance();
    Handlers().Subscribe();
}

bool FogManager::IsEnable() {
    return SettingsManager::settings().isFinishFogEnabled;
}

void FogManager::ChangeFog(float time, float start, float end) {
    namespace tween = engine::tween;
    KillTweens();
    State& s = Get();
    s.startTween =
        tween::Start(tween::To([] { return RenderSettings::fogStartDistance(); },
                               [](float v) { RenderSettings::SetFogStartDistance(v); }, start, time))
            .SetUnscaled(true);
    s.endTween = tween::Start(tween::To([] { return RenderSettings::fogEndDistance(); },
                                        [](float v) { RenderSettings::SetFogEndDistance(v); }, end, time))
                     .SetUnscaled(true);
}

float FogManager::defaultFogStart() {
    return Get().defaultFogStart;
}

float FogManager::defaultFogEnd() {
    return Get().defaultFogEnd;
}

}  // namespace Tavrin::Application::Managers
