#pragma once

#include <string_view>

#include "framework/services/audio/node_handle.h"

namespace engine::audio {
class AudioMixer;
}

namespace Tavrin::Application::Managers {

// The current location's theme in a loop: kept across levels of the same location, switched at the
// first reset in a new one; muffled by the music group's low-pass in the menu and opened in the race;
// its pitch follows the finish slow motion, never below minMusicPitch of the theme's own.
class MusicManager {
  public:
    static constexpr std::string_view lowpassFilterKey = "lowpass";

    // Subscribes MusicEnabled, PostReset, TimeScaleChangeStarted and TimeScaleChangeReset, once.
    static void EnsureInitialized();
    // Binds the Game-phase entry to the machine running now.
    static void BindHandlers();

    // Plays the current location's theme looped unless the running node already plays its clip.
    static void PlayMusic();
    // Sets "lowpass" (Hz) at once; a change still running is dropped.
    static void ChangeMusicLowPass(float value);
    // Tweens "lowpass" from where it is to target over lowPassChangeTime seconds of scaled time.
    static void ChangeMusicLowPassTween(float target);

    // The theme's play; null when music is off or nothing played yet.
    static Audio::NodeHandle currentTheme();
    // The mixer of the music reference's output group; null without one.
    static engine::audio::AudioMixer* musicMixer();

    // The Game-phase entry: the filter opens to lowPassInGame.
    static void GlobalStateGameEnter();
};

}  // namespace Tavrin::Application::Managers
