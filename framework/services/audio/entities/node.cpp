/*
 * Plays clips on pooled nodes and keeps the registry that tells a live play from an ended one.
 * Each node holds a slot for its lifetime, and the slot's generation moves on at every play,
 * disposal and destruction, so a handle matches only the play it was made for. Play sets up the
 * source, then schedules the delayed start and, for a one-shot, the release that disposes the
 * node.
 */
#include "framework/services/audio/entities/node.h"

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace Tavrin::Audio::Entities {
namespace {

// Below this pitch the playhead barely moves; the node is then kept for the clip's length at
// pitch 1 rather than for ever.
constexpr float kMinimumReleasePitch = 1e-3f;

// Every audio node by slot, with the generation of its current play. Slot 0 is the null handle.
// Kept on the heap for the process: nodes of a static world may outlive any static here.
struct Slot {
    // Null while the slot is free.
    Node* node = nullptr;
    std::uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}};
    // Slots of destroyed nodes, reused last in, first out.
    std::vector<std::uint32_t> free;
};
Registry& Nodes() {
    static Registry& registry = *new Registry;
    return registry;
}

// Wraps from UINT32_MAX to 1, skipping 0, the generation of a default handle.
void NextGeneration(std::uint32_t slot) {
    std::uint32_t& generation = Nodes().slots[slot].generation;
    generation = generation == UINT32_MAX ? 1 : generation + 1;
}

}  // namespace

const engine::data::FieldTable<Node::Values>& Node::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"minDistance", &Values::minDistance},
        {"maxDistance", &Values::maxDistance},
    };
    return table;
}

// A reused slot keeps its generation, so handles to the node that had it before stay stale. Adding
// a slot may move the vector, so no reference to a slot may be held across the creation of a node.
Node::Node() {
    Registry& registry = Nodes();
    if (registry.free.empty()) {
        slot_ = static_cast<std::uint32_t>(registry.slots.size());
        registry.slots.push_back({});
    } else {
        slot_ = registry.free.back();
        registry.free.pop_back();
    }
    registry.slots[slot_].node = this;
}

Node::~Node() {
    Registry& registry = Nodes();
    registry.slots[slot_].node = nullptr;
    NextGeneration(slot_);
    registry.free.push_back(slot_);
}

// Generations are compared for equality, so a handle from an earlier play fails even though its
// slot holds a live node.
Node* Node::Resolve(std::uint32_t index, std::uint32_t generation) {
    const Registry& registry = Nodes();
    if (index == 0 || index >= registry.slots.size()) return nullptr;
    const Slot& slot = registry.slots[index];
    if (!slot.node || slot.generation != generation || !slot.node->isCreated()) return nullptr;
    return slot.node;
}

void Node::ApplyValues(const Values& values) {
    engine::audio::AudioSource& s = source();
    s.minDistance = values.minDistance;
    s.maxDistance = values.maxDistance;
}

// The pointer is cached, so the component search runs only until a source is found or added.
engine::audio::AudioSource& Node::source() {
    if (!source_) source_ = GetComponent<engine::audio::AudioSource>();
    if (!source_) source_ = &object().AddComponent<engine::audio::AudioSource>();
    return *source_;
}

NodeHandle Node::handle() const {
    return NodeHandle(slot_, Nodes().slots[slot_].generation);
}

NodeHandle Node::Play(const Reference& reference, float pitch, float volume, bool loop) {
    // A node may be replayed while still out of its pool; the old release would otherwise dispose
    // it in the middle of the new sound.
    CancelSchedule();
    // Before the handle is taken: if the last play had generation 5, its handles go stale and this
    // one gets 6.
    NextGeneration(slot_);
    const NodeHandle played = handle();

    reference_ = reference;
    engine::audio::AudioSource& s = source();
    s.Stop();  // a replay must not let the last sound run on through its delay
    s.SetClip(reference.clip);
    s.SetVolume(volume);
    s.SetPitch(pitch);
    s.SetLoop(loop);
    s.SetSpatialBlend(reference.spatial ? 1.f : 0.f);
    s.SetOutputAudioMixerGroup(reference.output);
    sourcePaused_ = false;

    SetParent(nullptr, false);
    SetLocalPosition(0.f, 0.f, 0.f);

    // Also guards the length() call below, which needs a clip.
    if (!s.clip()) {
        Dispose(true);
        return played;
    }

    if (reference.delay > 0.f) {
        Delay(reference.delay, [this] { StartSource(); });
        start_ = Sequence();
        start_.SetUnscaled(true);
    } else {
        s.Play();
    }

    // For example, a 3 s clip at pitch 0.5 with a delay of 1 s is released after 3 / 0.5 + 1 = 7
    // s; at pitch 0 the speed counts as 1, giving 4 s.
    if (!loop) {
        // The playhead runs at the pitch, so a slowed clip lasts longer than its length.
        const float speed = pitch >= kMinimumReleasePitch ? pitch : 1.f;
        Name(singleLoopTweenName);
        Delay(s.clip()->length() / speed + reference.delay, [this] { Dispose(true); });
        release_ = Sequence();
        release_.SetUnscaled(true);
    }
    return played;
}

NodeHandle Node::Play(const Reference& reference, float pitch) {
    return Play(reference, pitch, reference.volume, false);
}

NodeHandle Node::Play(const Reference& reference) {
    return Play(reference, reference.pitch, reference.volume, false);
}

// Runs when the delay is over. A Pause() during the delay came before the source was playing, so
// it is applied again here.
void Node::StartSource() {
    source().Play();
    if (sourcePaused_) source().Pause();
}

void Node::CancelSchedule() {
    if (start_.IsActive()) DestroySequence(start_, false);
    if (release_.IsActive()) DestroySequence(release_, false);
    start_ = {};
    release_ = {};
}

void Node::SetVolume(float volume) {
    source().SetVolume(volume);
}

// The release already scheduled keeps the time worked out from the pitch given to Play.
void Node::SetPitch(float pitch) {
    source().SetPitch(pitch);
}

void Node::SetLoop(bool loop) {
    source().SetLoop(loop);
    StopTween(singleLoopTweenName, false);
    release_ = {};
}

void Node::Stop() {
    Dispose(true);
}

void Node::Pause() {
    sourcePaused_ = true;
    source().Pause();
}

void Node::Resume() {
    sourcePaused_ = false;
    source().UnPause();
}

void Node::OnDispose() {
    source().SetClip(nullptr);
    sourcePaused_ = false;
    start_ = {};
    release_ = {};
    // Makes the handles of the ended play stale even though the node itself lives on in its pool.
    NextGeneration(slot_);
}

}  // namespace Tavrin::Audio::Entities
