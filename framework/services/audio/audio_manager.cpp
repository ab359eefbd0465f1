/*
 * Adjusts the music and sound switches as the application starts, pauses and resumes. Only music
 * reacts to pausing and resuming.
 */
#include "framework/services/audio/audio_manager.h"

#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/services/music.h"
#include "framework/services/sound.h"

namespace Tavrin::Managers {

namespace {
// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;
}  // namespace

Subscriptions& AudioManager::Handlers() {
    static Subscriptions handlers(
        "Tavrin.Managers.AudioManager",
        {Subscriptions::On(Events::ApplicationStarted, &AudioManager::OnApplicationStarted),
         Subscriptions::On(Events::ApplicationPaused, &AudioManager::OnApplicationPaused),
         Subscriptions::On(Events::ApplicationResumed, &AudioManager::OnApplicationResumed)});
    return handlers;
}

void AudioManager::EnsureInitialized() {
    static constexpr Manager::Definition kManager{.handlers = &Handlers};
    Manager::Start(kManager);
}

// Raises the events directly, without changing any state, so that listeners hear of a switch that
// was already on.
void AudioManager::OnApplicationStarted() {
    // The music manager starts the theme on MusicEnabled.
    if (Music::state() == Music::State::Enabled) Events::MusicEnabled.Call();
    if (Sound::state() == Sound::State::Enabled) Events::SoundEnabled.Call();
}

// A call with false is ignored; resuming is left to ApplicationResumed.
void AudioManager::OnApplicationPaused(bool paused) {
    if (paused && Music::state() == Music::State::Enabled) Music::ChangeState(Music::State::Paused);
}

// Checking for Paused keeps music that was Disabled before the pause from being switched on:
// Enabled goes to Paused and back, while Disabled stays Disabled throughout.
void AudioManager::OnApplicationResumed() {
    if (Music::state() == Music::State::Paused) Music::ChangeState(Music::State::Enabled);
}

}  // namespace Tavrin::Managers
