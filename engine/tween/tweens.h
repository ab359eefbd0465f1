#pragma once

// The tween engine: timelines of tweens, intervals and callbacks that animate plain values through
// getter/setter callables. Sequences and tweens live in pools; once they run, a frame allocates
// nothing. Everything runs on the main thread.
//
//   auto s = tween::NewSequence()
//                .Append(tween::To(getX, setX, 10.f, 0.5f).SetEase(tween::Ease::OutBack))
//                .AppendInterval(0.2f)
//                .AppendCallback([] { ... })
//                .SetTarget(owner_.target());  // owner_: a tween::TargetOwner member
//   tween::KillTarget(owner_.target());  // when the owner goes inactive

#include <cstdint>
#include <string_view>

#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/target.h"
#include "engine/tween/tween_def.h"

namespace engine {
class MainLoop;
}

namespace engine::tween {

// Set-up
struct Capacity {
    int sequences = 100;  // sequences alive at once before the pool grows
    int tweens = 500;     // tweens and callbacks alive at once before the pool grows
};
// Makes room up front; the pools still grow past it, which allocates. Call at start-up.
void Reserve(const Capacity& capacity);
// Hooks Update into the loop's Tweens stage as "tweens", with the frame's scaled and unscaled deltas.
void Install(MainLoop& loop);
// Advances every playing sequence: scaled ones by scaledDelta, unscaled ones by unscaledDelta
// (seconds), each times its own time scale. Sequences created during it start at the next one.
void Update(float scaledDelta, float unscaledDelta);
// Drops every sequence without running callbacks; for tests that need a clean engine.
void Reset();

// Creation
// An empty sequence, playing from the next update. Steps are added through the handle.
Sequence NewSequence();
// A sequence of just this tween.
Sequence Start(const TweenDef& tween);

// Groups
// Kill every sequence (with this target / with this id), completing each first when asked.
// Answer how many were killed.
int KillAll(bool complete = false);
// A stale target is refused: it kills nothing and answers 0.
int KillTarget(Target target, bool complete = false);
int KillId(std::string_view id, bool complete = false);
// Pause or play every sequence, also those paused one by one (the application's pause).
void PauseAll();
void PlayAll();

// Queries
// Sequences alive (running, paused or waiting for their first update).
int ActiveCount();
struct Stats {
    int sequenceSlots = 0;  // pool sizes
    int tweenSlots = 0;
    int poolGrowths = 0;  // chunks added since start-up; steady when nothing allocates
};
Stats GetStats();

}  // namespace engine::tween
