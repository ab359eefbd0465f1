#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioMixer;

// A bus of a mixer: sources route into it; its volume and low-pass apply on top of its parent's.
class AudioMixerGroup {
  public:
    const std::string& name() const { return name_; }
    AudioMixer& mixer() const { return *mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // Attenuation in dB, ≤ 20. Default 0.
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float db);
    // Low-pass cut-off in Hz, 10..22000. Default 22000 (open).
    float lowpassHz() const { return lowpassHz_; }
    void SetLowpassHz(float hz);

    // Linear gain of this group and its ancestors.
    float effectiveGain() const;
    // Lowest cut-off among this group and its ancestors.
    float effectiveLowpassHz() const;

  private:
    friend class AudioMixer;
    std::string name_;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float volumeDb_ = 0.f;
    float lowpassHz_ = 22000.f;
};

// What an exposed parameter drives.
enum class MixerTarget { VolumeDb, LowpassHz };

// A named tree of groups (the root is "Master") with float parameters exposed by name, which the
// game sets and tweens. Mixers live for the process; find them with FindMixer.
class AudioMixer {
  public:
    static AudioMixer& Create(std::string name);
    // nullptr when no mixer has that name.
    static AudioMixer* Find(std::string_view name);
    // "Mixer/Group" path, or a group name searched in every mixer; nullptr when unknown.
    static AudioMixerGroup* FindGroup(std::string_view path);
    // Forgets every mixer; sources must no longer point at their groups. For tests.
    static void DestroyAll();

    const std::string& name() const { return name_; }
    AudioMixerGroup& master() { return *groups_.front(); }
    // New group under parent (the master when nullptr); names are unique in a mixer.
    AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
    AudioMixerGroup* group(std::string_view name) const;

    // Exposes `target` of `group` under `parameter`, initialised to the group's current value.
    void Expose(std::string parameter, AudioMixerGroup& group, MixerTarget target);
    // False when no parameter has that name. Values are clamped to the target's range.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to the value it had when exposed.
    bool ClearFloat(std::string_view parameter);

  private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        MixerTarget target;
        float initial;
    };
    explicit AudioMixer(std::string name);
    const Parameter* parameter(std::string_view name) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine::audio
