/*
 * Keeps all mixers in one process-wide list and computes what a group does to sound routed into
 * it. Groups link to their parents, and the effective values are worked out by walking up to the
 * root on each call, so a change to any bus is felt by the groups below it. Exposed parameters
 * hold no current value: SetFloat and GetFloat go straight to the group, and ClearFloat sets back
 * the value stored by Expose.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {

std::vector<std::unique_ptr<AudioMixer>>& Mixers() {
    static std::vector<std::unique_ptr<AudioMixer>> mixers;
    return mixers;
}

float Clamp(MixerTarget target, float v) {
    return target == MixerTarget::VolumeDb ? std::clamp(v, -80.f, 20.f) : std::clamp(v, 10.f, 22000.f);
}

}  // namespace

void AudioMixerGroup::SetVolumeDb(float db) {
    volumeDb_ = Clamp(MixerTarget::VolumeDb, db);
}

void AudioMixerGroup::SetLowpassHz(float hz) {
    lowpassHz_ = Clamp(MixerTarget::LowpassHz, hz);
}

// Decibels become a linear factor per group and the factors multiply: -20 dB under a master at -20
// dB gives 0.1 * 0.1 = 0.01. The lowest setting, -80 dB, counts as full silence.
float AudioMixerGroup::effectiveGain() const {
    float gain = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_)
        gain *= g->volumeDb_ <= -80.f ? 0.f : std::pow(10.f, g->volumeDb_ / 20.f);
    return gain;
}

float AudioMixerGroup::effectiveLowpassHz() const {
    float hz = 22000.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) hz = std::min(hz, g->lowpassHz_);
    return hz;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    AddGroup("Master", nullptr);
}

AudioMixer& AudioMixer::Create(std::string name) {
    if (AudioMixer* existing = Find(name)) return *existing;
    Mixers().push_back(std::unique_ptr<AudioMixer>(new AudioMixer(std::move(name))));
    return *Mixers().back();
}

AudioMixer* AudioMixer::Find(std::string_view name) {
    for (auto& m : Mixers())
        if (m->name_ == name) return m.get();
    return nullptr;
}

// Only the first slash splits, so "A/B/C" looks for group "B/C" in mixer "A".
AudioMixerGroup* AudioMixer::FindGroup(std::string_view path) {
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        AudioMixer* m = Find(path.substr(0, slash));
        return m ? m->group(path.substr(slash + 1)) : nullptr;
    }
    for (auto& m : Mixers())
        if (AudioMixerGroup* g = m->group(path)) return g;
    return nullptr;
}

void AudioMixer::DestroyAll() {
    Mixers().clear();
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
    // An existing group comes back as it is, even when another parent was asked for.
    if (AudioMixerGroup* existing = group(name)) return *existing;
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = std::move(name);
    g->mixer_ = this;
    // Only the first group, the Master added by the constructor, ends up without a parent.
    g->parent_ = parent ? parent : (groups_.empty() ? nullptr : groups_.front().get());
    // The unique_ptr keeps a group's address fixed while the list grows, which parent_ and
    // Parameter::group rely on.
    groups_.push_back(std::move(g));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::group(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name_ == name) return g.get();
    return nullptr;
}

void AudioMixer::Expose(std::string parameter, AudioMixerGroup& g, MixerTarget target) {
    const float value = target == MixerTarget::VolumeDb ? g.volumeDb() : g.lowpassHz();
    for (auto& p : parameters_)
        if (p.name == parameter) {
            // Exposing a name again redirects it and replaces the value ClearFloat returns to.
            p = Parameter{std::move(parameter), &g, target, value};
            return;
        }
    parameters_.push_back(Parameter{std::move(parameter), &g, target, value});
}

const AudioMixer::Parameter* AudioMixer::parameter(std::string_view name) const {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const Parameter* p = parameter(name);
    if (!p) return false;
    if (p->target == MixerTarget::VolumeDb)
        p->group->SetVolumeDb(value);
    else
        p->group->SetLowpassHz(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* p = parameter(name);
    if (!p) return false;
    value = p->target == MixerTarget::VolumeDb ? p->group->volumeDb() : p->group->lowpassHz();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const Parameter* p = parameter(name);
    return p && SetFloat(name, p->initial);
}

}  // namespace engine::audio
