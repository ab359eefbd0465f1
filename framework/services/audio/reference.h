#pragma once

#include <memory>

#include "engine/data/field_table.h"

namespace engine {
class RandomStream;
}
namespace engine::audio {
class AudioClip;
class AudioMixerGroup;
}  // namespace engine::audio

namespace Tavrin::Audio {

// The draws of sound (random pitches, chances, a pick among variants): a stream apart from the
// game's, so whether and what a sound plays never changes how a race goes.
engine::RandomStream& SoundRandom();

// One sound slot of an entity or an asset: a clip with how to play it. Cheap to copy (no text),
// so a node keeps its own copy of what it plays. In data the clip is its resource path
// ("Audio/coin") and the output its mixer group ("Main/Music"); null or left out means none.
struct Reference {
    std::shared_ptr<engine::audio::AudioClip> clip;
    // Probability, 0..1, that a play request sounds.
    float chance = 1.f;
    // 0..1.
    float volume = 1.f;
    // 0..5; the pitch when not randomised.
    float pitch = 1.f;
    // Seconds, 0..5, between the request and the start of the clip.
    float delay = 0.f;
    // 3D at the node's position instead of 2D.
    bool spatial = false;
    // Draws the pitch from [minRandomPitch, maxRandomPitch] at every play.
    bool randomPitch = false;
    float minRandomPitch = 0.f;
    float maxRandomPitch = 0.f;
    engine::audio::AudioMixerGroup* output = nullptr;

    float GetTargetVolume() const { return volume; }
    float GetTargetPitch() const;
    // One draw for a play request: true when a uniform value in [0, 1] is at most `chance`.
    bool DrawChance() const;

    static const engine::data::FieldTable<Reference>& Fields();
};

}  // namespace Tavrin::Audio

namespace engine::data {

// A clip by resource path, loaded through the main asset store; a missing clip fails at its key.
template <>
struct Codec<std::shared_ptr<engine::audio::AudioClip>> {
    static void Read(const Node& node, std::shared_ptr<engine::audio::AudioClip>& out, ReadContext& context);
    static void Write(const std::shared_ptr<engine::audio::AudioClip>& value, Writer& writer);
};

// A mixer group by "Mixer/Group" path (or a group name searched in every mixer); an unknown group
// fails at its key.
template <>
struct Codec<engine::audio::AudioMixerGroup*> {
    static void Read(const Node& node, engine::audio::AudioMixerGroup*& out, ReadContext& context);
    static void Write(engine::audio::AudioMixerGroup* value, Writer& writer);
};

}  // namespace engine::data
