/*
 * Keeps the enabled listeners in one shared list in the order they were enabled. current() takes
 * the last, so disabling it hands over to the one enabled before it.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

namespace engine::audio {
namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
}  // namespace

AudioListener::~AudioListener() {
    std::erase(Enabled(), this);
}

void AudioListener::OnEnable() {
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

AudioListener* AudioListener::current() {
    return Enabled().empty() ? nullptr : Enabled().back();
}

}  // namespace engine::audio
