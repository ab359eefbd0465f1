#pragma once

#include <cstdint>
#include <string_view>

#include "engine/tween/ease.h"
#include "engine/tween/inplace_function.h"
#include "engine/tween/target.h"
#include "engine/tween/tween_def.h"

namespace engine::tween {

// A callback with up to 48 bytes of capture, kept without heap memory.
using Callback = InplaceFunction<void()>;

// How a sequence repeats. Restart rewinds to the start values; Yoyo plays every other loop
// backwards (callbacks run whenever the playhead passes them, once at a turning point);
// Incremental starts each loop where the last one ended, adding the same change again.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

class Tween;

// Handle of a pooled timeline of tweens, intervals and callbacks. Copy freely; once the sequence
// is killed or finished every handle to it goes stale and does nothing.
//
// A sequence starts playing on the first tween update after its creation and takes no more steps
// from then on. Builders return the handle, so a chain appends in the order it is written.
class Sequence {
  public:
    Sequence() = default;

    // Steps (ignored once playing)
    // Adds the tween at the current end of the timeline.
    Sequence Append(const TweenDef& tween) const;
    // Adds the tween at `time` seconds from the start, beside whatever runs then.
    Sequence Insert(float time, const TweenDef& tween) const;
    // Extends the timeline by `seconds` of nothing.
    Sequence AppendInterval(float seconds) const;
    // Runs `callback` when the timeline reaches its current end (or `time`).
    Sequence AppendCallback(Callback callback) const;
    Sequence InsertCallback(float time, Callback callback) const;

    // Settings
    // Name used by KillId and lookups. Default empty. Ids up to 47 characters never touch the heap.
    Sequence SetId(std::string_view id) const;
    // The owner (an entity, a panel) for KillTarget. Default none; a stale target is refused and
    // leaves the sequence's owner as it was.
    Sequence SetTarget(Target target) const;
    // Plays `count` times in all; -1 forever. Default 1, Restart.
    Sequence SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Speed multiplier of this sequence, >= 0. Default 1.
    Sequence SetTimeScale(float scale) const;
    // True: runs on real time, so a game time scale of 0 does not stop it. Default false.
    Sequence SetUnscaled(bool unscaled) const;
    // Runs once when the last loop ends or the sequence is completed.
    Sequence OnComplete(Callback callback) const;
    // Runs once when the sequence goes away for any reason, after OnComplete.
    Sequence OnKill(Callback callback) const;

    // Control
    // Stops or resumes this sequence's clock; a paused sequence is still active.
    void Pause() const;
    void Play() const;
    // Stops and frees the sequence; with `complete` it first jumps to the end of its last loop
    // (forever loops: of this loop), running the callbacks still due in order, then OnComplete.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    // Queries (a stale handle answers zeros)
    // Not the null handle; says nothing about whether the sequence still runs.
    bool IsValid() const { return generation_ != 0; }
    // Still running or waiting to start.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Has had its first update, so takes no more steps.
    bool IsStarted() const;
    // Length of one loop, seconds.
    float Duration() const;
    // Position in the current loop, seconds.
    float Elapsed() const;
    int CompletedLoops() const;
    float TimeScale() const;
    std::string_view Id() const;
    tween::Target Target() const;
    // The tween the last Append or Insert made, so its ease can still change; null when that
    // step came too late.
    Tween LastTween() const;

    friend bool operator==(Sequence, Sequence) = default;

  private:
    friend class Tween;
    friend Sequence NewSequence();
    Sequence(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is the null handle
};

// Handle of one tween inside a sequence; stale once its sequence is gone.
class Tween {
  public:
    Tween() = default;

    // Changes the curve; works until the sequence ends.
    Tween SetEase(Ease ease, const EaseParams& params = {}) const;

    bool IsValid() const { return generation_ != 0; }
    bool IsActive() const;
    // The sequence that holds it; null when stale.
    Sequence GetSequence() const;

    friend bool operator==(Tween, Tween) = default;

  private:
    friend class Sequence;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine::tween
