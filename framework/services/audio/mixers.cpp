/*
 * Sets up the main mixer, its music group and the low-pass parameter on that group.
 */
#include "framework/services/audio/mixers.h"

#include <string>

#include "engine/audio/audio_mixer.h"

namespace Tavrin::Audio {

void Mixers::EnsureCreated() {
    using engine::audio::AudioMixer;
    // Found by name, so repeated calls leave the existing mixer untouched.
    if (AudioMixer::Find(mainMixerName)) return;
    AudioMixer& mixer = AudioMixer::Create(std::string(mainMixerName));
    engine::audio::AudioMixerGroup& music = mixer.AddGroup(std::string(musicGroupName));
    mixer.Expose(std::string(lowpassParameter), music, engine::audio::MixerTarget::LowpassHz);
}

}  // namespace Tavrin::Audio
