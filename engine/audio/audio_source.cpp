/*
 * Runs a source through Stopped, Delayed and Playing. StartAfter leads in and Finish leads back,
 * while Advance moves the playhead time_ by itself, so playback lasts as long without a device or
 * a voice. PushToVoice copies that state to an OpenAL voice when there is one. A source is
 * registered with AudioSystem from StartAfter until Finish.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/detail/audio_system.h"

namespace engine::audio {

using detail::AudioSystem;

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip_ == clip) return;
    // Stops while the old clip is still set, so the stop is reported for that one.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.f, 5.f);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.f, 1.f);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    StartAfter(0.f);
}

void AudioSource::PlayDelayed(float seconds) {
    StartAfter(std::max(0.f, seconds));
}

void AudioSource::StartAfter(float delay) {
    // A running playback ends first, so a restart reports Stopped and then Started.
    Stop();
    if (!clip_ || clip_->samples() == 0) return;
    AudioSystem& system = AudioSystem::Get();
    system.EnsureOpen();
    paused_ = false;
    time_ = 0.0;
    delay_ = delay;
    state_ = delay > 0.f ? State::Delayed : State::Playing;
    system.Add(*this);
    if (state_ == State::Playing) PushToVoice(true);
    system.Notify(PlaybackChange::Started, *this);
}

void AudioSource::PushToVoice(bool restart) {
    AudioSystem& system = AudioSystem::Get();
    if (!system.hasDevice()) return;
    const unsigned buffer = clip_->buffer();
    if (voice_ < 0) voice_ = system.AcquireVoice(buffer);
    // Without a voice the source goes on unheard, timed by Advance.
    if (voice_ < 0) return;
    const ALuint src = system.voiceSource(voice_);
    if (restart) system.Load(voice_, buffer);
    system.Apply(*this, voice_);
    // Taken from time_, so the voice joins at the playhead rather than at the start.
    alSourcef(src, AL_SEC_OFFSET, float(time_));
    if (!paused_) alSourcePlay(src);
}

void AudioSource::Finish() {
    // Reported before the reset, while state and playhead still hold their last values.
    if (state_ != State::Stopped && AudioSystem::alive())
        AudioSystem::Get().Notify(PlaybackChange::Stopped, *this);
    if (voice_ >= 0) {
        AudioSystem::Get().ReleaseVoice(voice_);
        voice_ = -1;
    }
    if (registry_ >= 0) AudioSystem::Get().Remove(*this);
    state_ = State::Stopped;
    time_ = 0.0;
    delay_ = 0.0;
    paused_ = false;
}

void AudioSource::Stop() {
    if (state_ != State::Stopped || registry_ >= 0 || voice_ >= 0) Finish();
}

void AudioSource::Pause() {
    if (state_ == State::Stopped || paused_) return;
    paused_ = true;
    if (voice_ >= 0) alSourcePause(AudioSystem::Get().voiceSource(voice_));
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (voice_ >= 0) alSourcePlay(AudioSystem::Get().voiceSource(voice_));
}

void AudioSource::SetTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.f;
    time_ = std::clamp(seconds, 0.f, length);
    if (voice_ >= 0) alSourcef(AudioSystem::Get().voiceSource(voice_), AL_SEC_OFFSET, float(time_));
}

void AudioSource::Advance(float seconds) {
    if (state_ == State::Stopped || paused_) return;
    if (state_ == State::Delayed) {
        delay_ -= seconds;
        if (delay_ > 0.f) return;
        // The step's remainder after the delay goes to playback: 0.1 s left and a step of 0.25 s
        // put the playhead 0.15 s in at pitch 1.
        seconds = float(-delay_);
        delay_ = 0.0;
        state_ = State::Playing;
        PushToVoice(true);
    }
    // Half a sample early counts as the end, so frame-sized steps that sum to the length finish on time.
    const double length = double(clip_->samples()) / clip_->frequency();
    const double end = length - 0.5 / clip_->frequency();
    time_ += double(seconds) * pitch_;
    if (time_ < end) return;
    if (loop_) {
        // Overshoot carries into the next round, so 1.25 s in a 1 s clip becomes 0.25 s; a time
        // within the last half sample counts as exactly the end and restarts at 0.
        time_ = time_ >= length ? std::fmod(time_, length) : 0.0;
    } else {
        Finish();
    }
}

}  // namespace engine::audio
