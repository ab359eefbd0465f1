#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine::audio {

class AudioClip;
class AudioMixerGroup;
namespace detail {
class AudioSystem;
}

// Plays a clip, in 2D or at its object's position. Playback time runs on the unscaled frame clock
// times the pitch, with or without an audio device, so a clip of length L at pitch p ends after L/p
// seconds of frames either way.
class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0..1. Default 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Speed and tone, 0..5 (0 holds the playhead). Default 1.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Default false.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // 0: 2D, 1: 3D at the object's position (≥ 0.5 counts as 3D). Default 0.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    // 3D roll-off: full volume within minDistance, silent beyond maxDistance. Defaults 1 and 500.
    float minDistance = 1.f;
    float maxDistance = 500.f;
    // Starts when the component is enabled. Default false.
    bool playOnAwake = false;
    // Mixer group the source outputs to; nullptr plays straight to the listener.
    AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

    // From the start of the clip (restarts a playing source).
    void Play();
    // After `seconds` of unscaled frame time; isPlaying is already true while waiting.
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    // Playing or waiting for its delay, and not paused.
    bool isPlaying() const { return (state_ == State::Playing || state_ == State::Delayed) && !paused_; }
    bool isPaused() const { return paused_; }
    // Playhead in seconds of the clip.
    float time() const { return float(time_); }
    void SetTime(float seconds);

    // Advances the playhead by unscaled seconds; the audio hook calls it.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    enum class State { Stopped, Delayed, Playing };
    void StartAfter(float delay);
    void Finish();
    void PushToVoice(bool restart);

    std::shared_ptr<AudioClip> clip_;
    AudioMixerGroup* output_ = nullptr;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    float spatialBlend_ = 0.f;
    double delay_ = 0.0;
    double time_ = 0.0;  // double: a long loop must not drift from its frames
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    State state_ = State::Stopped;
    int voice_ = -1;  // OpenAL source slot, -1 without one
    int registry_ = -1;
    friend class detail::AudioSystem;
};

}  // namespace engine::audio
