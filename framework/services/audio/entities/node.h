#pragma once

#include <cstdint>
#include <string_view>

#include "engine/data/field_table.h"
#include "framework/entities/node.h"
#include "framework/services/audio/node_handle.h"
#include "framework/services/audio/reference.h"

namespace engine::audio {
class AudioSource;
}

namespace Tavrin::Audio::Entities {

// A pooled entity that plays one Reference on its audio source and goes back to its pool when a
// non-looping clip has ended. It starts at the world origin without a parent; a caller whose
// sound should follow an entity re-parents it, and disposing that entity releases the node.
// Its schedule (delay and release) runs on real time, like the source's own clock.
class Node : public Tavrin::Entities::Node {
  public:
    // The release sequence of a non-looping play; SetLoop(true) kills it.
    static constexpr std::string_view singleLoopTweenName = "audio.singleLoopTween";

    // What the template stores: the source's 3D roll-off in metres (full volume within
    // minDistance, silent beyond maxDistance).
    struct Values {
        float minDistance = 1.f;
        float maxDistance = 500.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    ~Node() override;

    // Plays the reference's clip with these settings: 3D when the reference is spatial, to its
    // output group, after its delay. Without a clip the node goes back to its pool at once (the
    // answer is then already stale). A non-looping play releases the node after
    // clip length / pitch + delay seconds.
    virtual NodeHandle Play(const Reference& reference, float pitch, float volume, bool loop);
    // The reference's volume, not looping.
    virtual NodeHandle Play(const Reference& reference, float pitch);
    // The reference's own pitch field (never the random one) and volume, not looping.
    virtual NodeHandle Play(const Reference& reference);
    virtual void SetVolume(float volume);
    virtual void SetPitch(float pitch);
    // Looping cancels the scheduled release; turning looping off again schedules none.
    virtual void SetLoop(bool loop);
    // Back to the pool now.
    virtual void Stop();
    // The source only; the schedule keeps running, so a paused one-shot still goes back on time.
    void Pause() override;
    void Resume() override;
    bool IsAudioNode() const override { return true; }

    // The source of the object (added when the template carries none).
    engine::audio::AudioSource& source();
    // What is playing, or was last played.
    const Reference& reference() const { return reference_; }
    // The current play; stale once it ends.
    NodeHandle handle() const;

  protected:
    Node();
    // Clears the clip; every handle of the play goes stale.
    void OnDispose() override;

  private:
    friend class Audio::NodeHandle;
    // The node of a handle while its play is on.
    static Node* Resolve(std::uint32_t index, std::uint32_t generation);
    void StartSource();
    void CancelSchedule();

    engine::audio::AudioSource* source_ = nullptr;
    Reference reference_;
    Tavrin::Entities::TweenSequence start_;
    Tavrin::Entities::TweenSequence release_;
    std::uint32_t slot_ = 0;
    bool sourcePaused_ = false;
};

}  // namespace Tavrin::Audio::Entities
