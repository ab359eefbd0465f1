/*
 * Keeps one looping theme and two tween handles in shared state and lets events drive them. A
 * reset, or music being enabled, picks the theme; a time scale change bends its pitch; the menu
 * and the Game phase move the low-pass. Pitch belongs to the playing node but the filter to the
 * mixer, so a change of theme leaves the filter alone.
 */
#include "game/world/audio/music_manager.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/directors/director.h"
#include "framework/services/audio/entities/node.h"
#include "framework/services/music.h"
#include "game/events.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/music.h"
#include "game/world/settings/sound.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.MusicManager";

struct State {
    Audio::NodeHandle currentTheme;
    // The filter and the pitch have separate tweens, so a new pitch change does not cut short a
    // filter glide.
    engine::tween::Sequence lowpassTween;
    engine::tween::Sequence pitchTween;
};
using Manager = StaticManager<State>;

void KillTween(engine::tween::Sequence& sequence) {
    sequence.Kill(false);
    sequence = {};
}

// Getter for the low-pass tween: reading the mixer itself lets a new tween carry on from wherever
// a killed one left the filter. Without a mixer it gives 0.
float LowpassNow() {
    float value = 0.f;
    if (engine::audio::AudioMixer* mixer = MusicManager::musicMixer())
        mixer->GetFloat(MusicManager::lowpassFilterKey, value);
    return value;
}

void SetLowpass(float value) {
    if (engine::audio::AudioMixer* mixer = MusicManager::musicMixer())
        mixer->SetFloat(MusicManager::lowpassFilterKey, value);
}

// Ignored until the application has started and been reset; OnPostReset then starts the theme.
void OnMusicEnabled() {
    if (Directors::Director::IsApplicationStartedAndReset()) MusicManager::PlayMusic();
}

// The menu filter value is set at once here, while OnTimeScaleChangeReset glides to it.
void OnPostReset() {
    MusicManager::PlayMusic();
    MusicManager::ChangeMusicLowPass(SettingsManager::music().lowPassInMenu);
}

void OnTimeScaleChangeStarted(float duration, float endValue) {
    State& s = Manager::state();
    if (!s.currentTheme) return;
    // The time scale is floored before it multiplies the theme's own pitch: with a pitch of 1 and
    // a minimum of 0.5, an end value of 0.2 gives 0.5 and one of 0.8 gives 0.8.
    const float target =
        s.currentTheme.get()->reference().pitch * std::max(endValue, SettingsManager::sound().minMusicPitch);
    KillTween(s.pitchTween);
    // Runs on unscaled time, otherwise the slow motion it follows would stretch its duration. Both
    // callbacks look the theme up in the state at each step instead of holding on to a node.
    s.pitchTween =
        engine::tween::Start(engine::tween::To(
                                 [] {
                                     const Audio::NodeHandle& theme = Manager::state().currentTheme;
                                     return theme ? theme.get()->source().pitch() : 1.f;
                                 },
                                 [](float pitch) { Manager::state().currentTheme.SetPitch(pitch); }, target,
                                 duration))
            .SetUnscaled(true);
}

void OnTimeScaleChangeReset() {
    State& s = Manager::state();
    // The tween has to go first, or its next step would overwrite the pitch set below.
    KillTween(s.pitchTween);
    s.currentTheme.SetPitch(1.f);
    MusicManager::ChangeMusicLowPassTween(SettingsManager::music().lowPassInMenu);
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Tavrin::Events::MusicEnabled, &OnMusicEnabled),
                Subscriptions::On(Tavrin::Events::PostReset, &OnPostReset),
                Subscriptions::On(Application::Events::TimeScaleChangeStarted, &OnTimeScaleChangeStarted),
                Subscriptions::On(Application::Events::TimeScaleChangeReset, &OnTimeScaleChangeReset)});
    return handlers;
}

StateSubscriptions& PhaseHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kGlobalState,
                                       {{"GlobalStateGameEnter", &MusicManager::GlobalStateGameEnter}});
    return handlers;
}

// Ends both tweens but leaves the theme handle as it is, and does nothing while the event table is
// not subscribed.
void StopTweens(State& s) {
    if (!Handlers().subscribed()) return;
    KillTween(s.lowpassTween);
    KillTween(s.pitchTween);
}

constexpr Manager::Definition kManager{
    .handlers = &Handlers, .stateHandlers = &PhaseHandlers, .reset = &StopTweens};

}  // namespace

void MusicManager::EnsureInitialized() {
    Manager::Start(kManager);
}

void MusicManager::BindHandlers() {
    Manager::RegisterReset(kManager);
    PhaseHandlers().Bind();
}

void MusicManager::PlayMusic() {
    State& s = Manager::state();
    const std::shared_ptr<Settings::LocationSettings> location =
        LocationsManager::GetCurrentLocationSettings();
    // Without a location the theme already playing goes on.
    if (!location) return;
    const Audio::Reference& theme = location->theme;
    // Clips are compared, not locations, so two locations sharing a clip play on without a
    // restart. An empty handle fails this test, so a later call tries again.
    if (s.currentTheme && s.currentTheme.get()->source().clip() == theme.clip) return;
    s.currentTheme.Stop();
    // This tween aims at the old theme's pitch, and its callbacks would act on the new node.
    KillTween(s.pitchTween);
    s.currentTheme = Tavrin::Music::Play(theme, true);
}

void MusicManager::ChangeMusicLowPass(float value) {
    KillTween(Manager::state().lowpassTween);
    SetLowpass(value);
}

void MusicManager::ChangeMusicLowPassTween(float target) {
    State& s = Manager::state();
    KillTween(s.lowpassTween);
    s.lowpassTween = engine::tween::Start(
        engine::tween::To(&LowpassNow, &SetLowpass, target, SettingsManager::music().lowPassChangeTime));
}

Audio::NodeHandle MusicManager::currentTheme() {
    return Manager::state().currentTheme;
}

// A null result makes LowpassNow give 0 and SetLowpass do nothing, so callers need no check of
// their own.
engine::audio::AudioMixer* MusicManager::musicMixer() {
    engine::audio::AudioMixerGroup* output = SettingsManager::music().music.output;
    return output ? &output->mixer() : nullptr;
}

void MusicManager::GlobalStateGameEnter() {
    ChangeMusicLowPassTween(SettingsManager::music().lowPassInGame);
}

}  // namespace Tavrin::Application::Managers
