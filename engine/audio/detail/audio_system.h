#pragma once

// Internal to engine/audio: the OpenAL device, its voices and the list of playing sources.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/audio.h"

namespace engine::audio::detail {

class AudioSystem {
  public:
    static AudioSystem& Get();
    // False once the system has been torn down at exit; clips freed later must not touch it.
    static bool alive();
    ~AudioSystem();

    void Open(DeviceMode mode);
    void Close();
    bool hasDevice() const { return context_ != nullptr; }
    // Opened without a device (asked to be silent, or none could be opened).
    bool silent() const { return opened_ && context_ == nullptr; }
    // Bumped whenever a device opens, so clips know their buffers are stale.
    std::uint64_t deviceGeneration() const { return generation_; }

    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    int playingCount() const { return static_cast<int>(playing_.size()); }

    // A free OpenAL source, -1 when none (the source then plays silently): one that holds
    // `buffer` already if there is one, else an empty one.
    int AcquireVoice(unsigned buffer);
    // Stops the voice; it keeps its buffer for the next sound of the same clip.
    void ReleaseVoice(int voice);
    // Rewinds the voice and gives it `buffer`: setting a source's buffer allocates in the device's
    // library, so a voice is set only when its buffer changes.
    void Load(int voice, unsigned buffer);
    // Takes a buffer about to be deleted off every voice that holds it.
    void ForgetBuffer(unsigned buffer);
    unsigned voiceSource(int voice) const { return voices_[std::size_t(voice)]; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // Pushes a source's gain, pitch, position and filter to its voice: all of them when the voice
    // was just (re)started, otherwise only what changed since the last push (each call to the
    // device takes its lock, and most sources change nothing from frame to frame).
    void Apply(const AudioSource& s, int voice, bool everything = true);

    void Update(float seconds);
    std::function<void(const PlaybackEvent&)> observer;
    void Notify(PlaybackChange change, const AudioSource& s) const {
        if (observer && s.clip()) observer(PlaybackEvent{change, s, *s.clip()});
    }
    void EnsureOpen() {
        if (!opened_) Open(DeviceMode::Auto);
    }

  private:
    // What a voice was last given, so an unchanged value is not sent again.
    struct Sent {
        bool valid = false;
        float gain = 0.f, pitch = 0.f, highGain = 0.f;
        bool loop = false, spatial = false;
        float minDistance = 0.f, maxDistance = 0.f;
        float position[3] = {0.f, 0.f, 0.f};
        bool heldByPitch = false;  // paused here for a pitch of zero
    };
    void ApplyListener();

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool opened_ = false;
    bool efx_ = false;
    std::uint64_t generation_ = 0;
    std::vector<unsigned> voices_;
    std::vector<unsigned> filters_;
    std::vector<bool> busy_;
    std::vector<Sent> sent_;
    std::vector<unsigned> loaded_;  // each voice's buffer
    std::vector<AudioSource*> playing_;
};

}  // namespace engine::audio::detail
