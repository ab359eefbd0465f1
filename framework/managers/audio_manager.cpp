/*
 * Ties the music and sound states to the application's life: start-up announces what is enabled,
 * and a pause suspends the music until the application resumes.
 */
#include "framework/managers/audio_manager.h"

#include "framework/core/events.h"
#include "framework/services/music.h"
#include "framework/services/sound.h"

namespace Tavrin::Managers {

void AudioManager::EnsureInitialized() {
    // The static initializer runs once, so repeated calls do not add the handlers twice.
    static const bool initialized = [] {
        Events::ApplicationStarted += &AudioManager::OnApplicationStarted;
        Events::ApplicationPaused += &AudioManager::OnApplicationPaused;
        Events::ApplicationResumed += &AudioManager::OnApplicationResumed;
        return true;
    }();
    (void)initialized;
}

void AudioManager::OnApplicationStarted() {
    // The music manager starts the theme on MusicEnabled.
    if (Music::state() == Music::State::Enabled) Events::MusicEnabled.Call();
    if (Sound::state() == Sound::State::Enabled) Events::SoundEnabled.Call();
}

void AudioManager::OnApplicationPaused(bool paused) {
    // Music that is not enabled keeps its state, so the resume handler, which looks for Paused,
    // will not switch it on.
    if (paused && Music::state() == Music::State::Enabled) Music::ChangeState(Music::State::Paused);
}

void AudioManager::OnApplicationResumed() {
    if (Music::state() == Music::State::Paused) Music::ChangeState(Music::State::Enabled);
}

}  // namespace Tavrin::Managers
