/*
 * Moves the renderer's global fog distances between the defaults captured at start-up and the
 * finish values from the settings. The finish event starts two tweens, one per distance, and their
 * handles stay in the state so that a reset or a newer change can stop them. EnsureInitialized
 * must run before anything alters the fog, because whatever distances it reads become the
 * defaults.
 */
#include "game/world/ambience/fog_manager.h"

#include "engine/render/render_settings.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

namespace {

using engine::render::RenderSettings;

struct State {
    float defaultFogStart = 0.f;
    float defaultFogEnd = 0.f;
    engine::tween::Sequence startTween;
    engine::tween::Sequence endTween;
};
using Manager = StaticManager<State>;

void KillTweens() {
    State& s = Manager::state();
    s.startTween.Kill(false);
    s.endTween.Kill(false);
    s.startTween = {};
    s.endTween = {};
}

void OnReset() {
    // A finish fog still closing in would otherwise overwrite the defaults after the reset.
    KillTweens();
    RenderSettings::SetFogStartDistance(Manager::state().defaultFogStart);
    RenderSettings::SetFogEndDistance(Manager::state().defaultFogEnd);
}

void OnPlayerFinished(Entities::Player*) {
    if (!FogManager::IsEnable()) return;
    const Settings::Application& settings = SettingsManager::settings();
    // Takes 0.8 of the jetpack entry time, so the fog settles before the entry ends: an entry of 2
    // seconds gives a 1.6 second change.
    FogManager::ChangeFog(settings.jetpackEnterTime * 0.8f, settings.jetpackFogStart, settings.jetpackFogEnd);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Application.Managers.FogManager",
        {Subscriptions::On(Tavrin::Events::Reset, &OnReset),
         Subscriptions::On(Application::RacerEvents::PlayerFinished, &OnPlayerFinished)});
    return handlers;
}

// The manager's own reset hook. Unlike OnReset it only stops the tweens and does not write the
// default distances back.
void StopTweens(State&) {
    if (Handlers().subscribed()) KillTweens();
}

constexpr Manager::Definition kManager{.handlers = &Handlers, .reset = &StopTweens};

}  // namespace

void FogManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) {
        s.defaultFogStart = RenderSettings::fogStartDistance();
        s.defaultFogEnd = RenderSettings::fogEndDistance();
    });
}

bool FogManager::IsEnable() {
    return SettingsManager::settings().isFinishFogEnabled;
}

void FogManager::ChangeFog(float time, float start, float end) {
    namespace tween = engine::tween;
    // Without this, an older tween would keep writing the same distance as the new one, and its
    // handle would be lost when overwritten below.
    KillTweens();
    State& s = Manager::state();
    // The getter supplies the starting value, so a change that interrupts another at distance 40
    // carries on from 40 without a jump. Both tweens share one duration and arrive together.
    s.startTween =
        tween::Start(tween::To([] { return RenderSettings::fogStartDistance(); },
                               [](float v) { RenderSettings::SetFogStartDistance(v); }, start, time))
            .SetUnscaled(true);
    s.endTween = tween::Start(tween::To([] { return RenderSettings::fogEndDistance(); },
                                        [](float v) { RenderSettings::SetFogEndDistance(v); }, end, time))
                     .SetUnscaled(true);
}

float FogManager::defaultFogStart() {
    return Manager::state().defaultFogStart;
}

float FogManager::defaultFogEnd() {
    return Manager::state().defaultFogEnd;
}

}  // namespace Tavrin::Application::Managers
