/*
 * Plays pooled sequences, each a sorted list of tweens and callbacks under a moving playhead.
 * Update hands time to the sequences, Advance splits it into loops, RunPass splits a loop at its
 * callbacks, and ApplyAt moves the tweens and runs user code. active_ and targets_ are parallel
 * arrays, and a slot's activeIndex points into both. Killing marks a slot and moves its generation
 * on; Compact frees it when an update ends, so functions on the stack keep a usable slot if a
 * callback kills the sequence they are walking. Update and Clear must not be called from a
 * callback.
 */
#include "engine/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/assert.h"

namespace engine::tween::detail {
namespace {

// Skips 0 on wrap-around, since generation 0 means the null handle.
std::uint32_t NextGeneration(std::uint32_t g) {
    return g + 1 == 0 ? 1 : g + 1;
}

// Scrambles the bits so that neighbouring inputs give unrelated results. Each step, a xor with a
// right shift or a multiplication by an odd number, can be undone, so two different inputs never
// give the same output.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Uniform in [0, 1) from the shake seed and a draw number: directions need no stored state.
float Unit(std::uint32_t seed, std::uint32_t draw) {
    const std::uint64_t h = Mix((static_cast<std::uint64_t>(seed) << 32 | draw) + 0x9E3779B97F4A7C15ull);
    // Keeps the top 24 bits, which a float holds exactly, so the quotient cannot round up to 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 24);
}

// Even over the sphere: z is uniform in [-1, 1) and phi turns around that axis. Uses two draws,
// `draw` and `draw + 1`, so callers must space their numbers accordingly.
glm::vec3 UnitVector(std::uint32_t seed, std::uint32_t draw) {
    const float z = 2.f * Unit(seed, draw) - 1.f;
    const float phi = 2.f * std::numbers::pi_v<float> * Unit(seed, draw + 1);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Offset of a shake at eased progress x: a polyline through jitter points that starts and ends at 0.
glm::vec3 ShakeOffset(const TweenDef& d, float x) {
    if (d.vibrato <= 0 || d.duration <= 0.f) return glm::vec3(0.f);
    // Two segments at least, so that even a very short shake has one point away from zero. Vibrato
    // 10 over 0.5 s gives 5 segments; x = 0.5 then lies at 2.5, halfway between points 2 and 3.
    const int segments =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(d.vibrato) * d.duration)));
    const float along = std::clamp(x, 0.f, 1.f) * static_cast<float>(segments);
    // At x = 1 this keeps i on the last segment, with f = 1, instead of one past it.
    const int i = std::min(static_cast<int>(along), segments - 1);
    const float f = along - static_cast<float>(i);
    const glm::vec3 base = UnitVector(d.seed, 0);
    const float spread = glm::radians(std::clamp(d.randomness, 0.f, 180.f));
    auto point = [&](int k) -> glm::vec3 {
        if (k <= 0 || k >= segments) return glm::vec3(0.f);
        // Alternate sides, each turned away by up to `randomness` degrees.
        glm::vec3 dir = (k % 2 == 1) ? base : -base;
        // Point k uses draws 4k to 4k + 2. As k is at least 1 here, they never meet draws 0 and 1
        // of the base direction or those of another point.
        const auto draw = static_cast<std::uint32_t>(4 * k);
        const glm::vec3 r = UnitVector(d.seed, draw);
        // The part of r at right angles to dir. Turning dir towards it by the angle keeps the
        // length at 1; when r is almost parallel to dir there is no usable side and dir stays as
        // it is.
        glm::vec3 side = r - glm::dot(r, dir) * dir;
        const float sideLength = glm::length(side);
        if (sideLength > 1e-4f) {
            const float angle = spread * (2.f * Unit(d.seed, draw + 2) - 1.f);
            dir = std::cos(angle) * dir + std::sin(angle) * (side / sideLength);
        }
        const float fade = d.fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(segments) : 1.f;
        return glm::vec3(d.end) * dir * fade;
    };
    return glm::mix(point(i), point(i + 1), f);
}

glm::vec4 Interpolate(const TweenDef& d, const glm::vec4& from, const glm::vec4& to, float e) {
    if (d.kind == ValueKind::Quat) {
        const glm::quat q =
            glm::slerp(ValueTraits<glm::quat>::Unpack(from), ValueTraits<glm::quat>::Unpack(to), e);
        return ValueTraits<glm::quat>::Pack(q);
    }
    // e may lie outside 0..1, so a curve that overshoots carries the value past its end.
    return from + (to - from) * e;
}

}  // namespace

// Marks the time user code runs, during which the engine must not be reset or updated again.
struct Engine::InCallback {
    // A depth rather than a flag, because callbacks nest: one may kill another sequence, whose own
    // onKill then runs inside it. The destructor also counts down when a callback throws.
    explicit InCallback(Engine& engine) : e(engine) { ++e.callbackDepth_; }
    ~InCallback() { --e.callbackDepth_; }
    Engine& e;
};

Engine& Engine::Get() {
    // Never destroyed: static objects that still hold handles may touch it while the process exits.
    static Engine* engine = new Engine;
    return *engine;
}

void Engine::Reserve(std::uint32_t sequences, std::uint32_t tweens) {
    seqs_.Reserve(sequences);
    steps_.Reserve(tweens);
    active_.reserve(seqs_.capacity());
    targets_.reserve(seqs_.capacity());
}

void Engine::Clear() {
    ENGINE_ASSERT(!updating_ && callbackDepth_ == 0, "tweens cleared from inside a tween callback");
    for (std::uint32_t i : active_) {
        SequenceSlot& s = seqs_[i];
        // A sequence killed earlier but not yet compacted has already moved its generation on.
        if (!s.killed) s.generation = NextGeneration(s.generation);
        s.killed = true;  // no callbacks: nothing of the old run may run
        Release(i);
    }
    active_.clear();
    targets_.clear();
    killedSinceCompact_ = 0;
}

std::uint32_t Engine::Create() {
    const std::uint32_t i = seqs_.Acquire();
    // Both arrays get room for the whole pool as soon as it grows, so adding a sequence
    // reallocates them only when the pool itself has grown.
    if (active_.capacity() < seqs_.capacity()) {
        active_.reserve(seqs_.capacity());
        targets_.reserve(seqs_.capacity());
    }
    SequenceSlot& s = seqs_[i];
    s.inUse = true;
    s.activeIndex = static_cast<std::uint32_t>(active_.size());
    active_.push_back(i);
    targets_.push_back({});
    return i;
}

SequenceSlot* Engine::Live(std::uint32_t index, std::uint32_t generation) {
    if (generation == 0 || index >= seqs_.capacity()) return nullptr;
    SequenceSlot& s = seqs_[index];
    return s.inUse && !s.killed && s.generation == generation ? &s : nullptr;
}

SequenceSlot* Engine::Building(std::uint32_t index, std::uint32_t generation) {
    SequenceSlot* s = Live(index, generation);
    return s && !s->started ? s : nullptr;
}

StepNode* Engine::LiveStep(std::uint32_t index, std::uint32_t generation) {
    if (generation == 0 || index >= steps_.capacity()) return nullptr;
    StepNode& st = steps_[index];
    if (st.generation != generation || st.owner == kNone) return nullptr;
    // A killed sequence keeps its steps, with their generations unchanged, until it is released,
    // so the owner has to be checked as well.
    return seqs_[st.owner].killed ? nullptr : &st;
}

// Keeps the steps sorted by start time; equal times keep the order they were added in.
void Engine::Link(std::uint32_t seq, std::uint32_t step) {
    SequenceSlot& s = seqs_[seq];
    StepNode& st = steps_[step];
    st.owner = seq;
    // Searching from the tail makes an append immediate. With steps at 0, 1 and 1, a new one at 1
    // goes last, and one at 0.5 passes both to land after the first.
    std::uint32_t after = s.tail;
    while (after != kNone && steps_[after].start > st.start) after = steps_[after].prev;
    st.prev = after;
    st.next = after == kNone ? s.head : steps_[after].next;
    if (st.next != kNone)
        steps_[st.next].prev = step;
    else
        s.tail = step;
    if (after != kNone)
        steps_[after].next = step;
    else
        s.head = step;
}

std::uint32_t Engine::AddTween(std::uint32_t seq, float time, const TweenDef& tween) {
    const std::uint32_t i = steps_.Acquire();
    StepNode& st = steps_[i];
    StepBody& body = steps_.Part<StepBody>(i);
    st.isCallback = false;
    body.tween = tween;
    body.tween.duration = std::max(0.f, tween.duration);
    st.start = std::max(0.f, time);
    st.end = st.start + body.tween.duration;
    Link(seq, i);
    SequenceSlot& s = seqs_[seq];
    // Only ever grows: inserting a 1 s tween at 0.5 into a 3 s timeline leaves 3, while inserting
    // it at 2.5 gives 3.5.
    s.duration = std::max(s.duration, st.end);
    s.lastTween = i;
    return i;
}

void Engine::AddCallback(std::uint32_t seq, float time, Callback callback) {
    const std::uint32_t i = steps_.Acquire();
    StepNode& st = steps_[i];
    st.isCallback = true;
    st.start = st.end = std::max(0.f, time);
    steps_.Part<StepBody>(i).callback = std::move(callback);
    Link(seq, i);
    SequenceSlot& s = seqs_[seq];
    s.duration = std::max(s.duration, st.start);
    ++s.callbacks;
}

void Engine::Update(float scaledDelta, float unscaledDelta) {
    ENGINE_ASSERT(!updating_ && callbackDepth_ == 0, "tween update called from inside a tween callback");
    updating_ = true;
    // A throwing callback leaves the engine usable.
    struct Done {
        Engine& e;
        ~Done() {
            e.updating_ = false;
            e.Compact();
        }
    } done{*this};
    // Sequences made by callbacks during this pass wait for the next one.
    const std::size_t count = active_.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t i = active_[k];
        SequenceSlot& s = seqs_[i];
        if (s.killed) continue;
        // Set before the pause check, so a sequence that is paused from the start still takes no
        // more steps after this update.
        s.started = true;
        if (s.paused) continue;
        const float dt = (s.unscaled ? unscaledDelta : scaledDelta) * s.timeScale;
        // The first pass runs even with no time to spend, so that steps at time 0 take effect at
        // once. Written as a negated comparison so that a NaN step is skipped too.
        if (!(dt > 0.f) && s.begun) continue;
        s.begun = true;
        Advance(i, std::max(0.f, dt), false);
    }
}

void Engine::SetPausedAll(bool paused) {
    // Writes each sequence's own flag, so resuming all also resumes those paused through their
    // handles.
    for (std::uint32_t i : active_) seqs_[i].paused = paused;
}

int Engine::ActiveCount() {
    int n = 0;
    // Killed sequences stay in active_ until Compact, so its size alone would count too many.
    for (std::uint32_t i : active_) n += seqs_[i].killed ? 0 : 1;
    return n;
}

int Engine::KillTarget(Target target, bool complete) {
    // Only the sequences that exist now: completion callbacks may start new ones.
    const std::size_t count = targets_.size();
    int killed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (targets_[k] != target) continue;
        // Kill leaves both arrays in place, as only Compact moves entries, so k stays right even
        // when a callback kills other sequences. MarkKilled clears their targets, so they no
        // longer match an owner here.
        Kill(active_[k], complete);
        ++killed;
    }
    return killed;
}

void Engine::Kill(std::uint32_t seq, bool complete) {
    SequenceSlot& s = seqs_[seq];
    if (!s.inUse || s.killed) return;
    // A Complete call from inside onComplete finds `finishing` set and goes straight to
    // MarkKilled, instead of walking the timeline and finishing a second time.
    if (complete && !s.finishing) {
        s.started = true;
        s.begun = true;
        Advance(seq, 0.f, true);
    }
    // Does nothing if Advance has already finished and killed the sequence.
    MarkKilled(seq);
}

// Walks the timeline by dt, loop after loop. With toEnd it runs to the end of the last loop (of the
// current one when looping forever) whatever dt says.
void Engine::Advance(std::uint32_t seq, float dt, bool toEnd) {
    SequenceSlot& s = seqs_[seq];
    const std::uint32_t generation = s.generation;
    float remaining = dt;
    // One round per loop reached. With a duration of 1, position 0.8 and dt 0.5 under Restart, the
    // first round uses 0.2 to end the loop, Wrap rewinds to 0, and the second moves to 0.3.
    for (;;) {
        // Yoyo plays loops 1, 3, 5 (counted from 0) backwards; the time left is then the distance
        // down to 0.
        const bool forward = s.loopType != LoopType::Yoyo || s.completedLoops % 2 == 0;
        const float left = forward ? s.duration - s.position : s.position;
        const bool reachesEnd = toEnd || remaining >= left;
        const float target = reachesEnd ? (forward ? s.duration : 0.f)
                                        : (forward ? s.position + remaining : s.position - remaining);
        // On false the sequence was killed or paused by a callback; RunPass has stored the
        // position where needed, and the rest of dt is dropped.
        if (!RunPass(seq, generation, target, forward, toEnd)) return;
        s.position = target;
        if (!reachesEnd) return;
        remaining = std::max(0.f, remaining - left);
        ++s.completedLoops;
        const bool last = (s.loops >= 0 && s.completedLoops >= s.loops) || (toEnd && s.loops < 0);
        if (last) {
            Finish(seq);
            return;
        }
        Wrap(s);
        // A forever loop of zero length runs once per update instead of spinning.
        if (s.duration <= 0.f && s.loops < 0) return;
    }
}

// Moves to `target`, stopping at each callback on the way so it sees the values of its own moment.
bool Engine::RunPass(std::uint32_t seq, std::uint32_t generation, float target, bool forward, bool toEnd) {
    SequenceSlot& s = seqs_[seq];
    for (;;) {
        const std::uint32_t cb = NextCallback(s, target, forward);
        const float time = cb != kNone ? steps_[cb].start : target;
        if (!ApplyAt(seq, generation, time, forward, toEnd)) {
            // A pause leaves the playhead at the callback's own time, and the next update goes on
            // from there. The callback is marked done, so it does not run again.
            if (s.generation == generation && !s.killed) s.position = time;
            return false;
        }
        // With a callback at 0.5 and a target of 0.7, the first round applies everything at 0.5
        // and the second, finding no more callbacks, goes to 0.7 and ends here.
        if (cb == kNone) return true;
    }
}

std::uint32_t Engine::NextCallback(const SequenceSlot& s, float target, bool forward) {
    // The count spares sequences without callbacks a walk through their steps.
    if (s.callbacks == 0) return kNone;
    if (forward) {
        for (std::uint32_t i = s.head; i != kNone && steps_[i].start <= target; i = steps_[i].next)
            if (steps_[i].isCallback && !steps_[i].done) return i;
    } else {
        for (std::uint32_t i = s.tail; i != kNone && steps_[i].start >= target; i = steps_[i].prev)
            if (steps_[i].isCallback && !steps_[i].done) return i;
    }
    return kNone;
}

// Brings every step due by `time` up to it, in timeline order (reverse order going back). False
// when a callback killed the sequence, or paused it during a normal update.
bool Engine::ApplyAt(std::uint32_t seq, std::uint32_t generation, float time, bool forward, bool toEnd) {
    SequenceSlot& s = seqs_[seq];
    std::uint32_t i = forward ? s.head : s.tail;
    while (i != kNone) {
        const std::uint32_t at = i;
        StepNode& st = steps_[at];
        i = forward ? st.next : st.prev;
        // Steps are sorted by start, so none after this one is due either. Going back there is no
        // such shortcut, as end times are unsorted: at 2.5, a tween over 1 to 2 is not due yet,
        // but an earlier one over 0 to 3 is.
        if (forward && st.start > time) break;
        if (st.done) continue;
        if (st.isCallback) {
            if (!forward && st.start < time) continue;
            // Marked before the call, so that a callback which completes its own sequence is not
            // found and run again by the nested walk.
            st.done = true;
            if (Callback& callback = steps_.Part<StepBody>(at).callback) {
                InCallback guard(*this);
                callback();
            }
            if (s.generation != generation || s.killed) return false;
            // Completing ignores a pause, or Kill could not reach the end of the timeline.
            if (s.paused && !toEnd) return false;
            continue;
        }
        if (!forward && st.end < time) continue;
        StepBody& body = steps_.Part<StepBody>(at);
        if (!st.captured) Capture(st, body);
        // Share of the tween's own span: at 1.5, a tween from 1 to 3 is at 0.25. One of zero
        // length would divide by zero, so it jumps to 1 going forward and to 0 once the playhead
        // comes back to its time.
        float p;
        if (st.end > st.start)
            p = std::clamp((time - st.start) / (st.end - st.start), 0.f, 1.f);
        else
            p = forward || time > st.start ? 1.f : 0.f;
        ApplyTween(body, p);
        // Set only after the final value was applied, so the tween rests on its end (or its start,
        // going back) and later passes leave it alone.
        if (forward ? time >= st.end : time <= st.start) st.done = true;
    }
    return true;
}

// Runs when the playhead first reaches the tween, not when it is added, so To and From read the
// value that earlier steps left. `captured` survives Wrap, so later loops reuse what was read.
void Engine::Capture(StepNode& node, StepBody& body) {
    TweenDef& d = body.tween;
    node.captured = true;
    body.applied = glm::vec4(0.f);
    if (d.mode == TweenDef::Mode::To && d.get) d.start = d.get();
    if (d.mode == TweenDef::Mode::From && d.get) d.end = d.get();
}

void Engine::ApplyTween(StepBody& st, float progress) {
    TweenDef& d = st.tween;
    if (!d.set) return;
    const float e = Evaluate(d.ease, progress, d.easeParams);
    switch (d.mode) {
        case TweenDef::Mode::To:
        case TweenDef::Mode::From:
        case TweenDef::Mode::FromTo:
            d.set(Interpolate(d, d.start, d.end, e));
            break;
        case TweenDef::Mode::By: {
            // Hand over only the change since the last update; the sum lands exactly on end.
            const glm::vec4 total = d.end * e;
            // Going back, the increments turn negative: with end 10 on a linear curve, progress
            // 0.3, 0.5, 0.3 hands over 3, 2, -2.
            const glm::vec4 step = total - st.applied;
            st.applied = total;
            d.set(step);
            break;
        }
        case TweenDef::Mode::Shake: {
            const glm::vec4 total(ShakeOffset(d, e), 0.f);
            const glm::vec4 step = total - st.applied;
            st.applied = total;
            d.set(step);
            break;
        }
    }
}

// Sets the steps up for the next loop.
void Engine::Wrap(SequenceSlot& s) {
    switch (s.loopType) {
        case LoopType::Restart:
            // Rewind last to first, so the earliest tween of a value leaves its start value.
            for (std::uint32_t i = s.tail; i != kNone; i = steps_[i].prev)
                if (!steps_[i].isCallback && steps_[i].captured) ApplyTween(steps_.Part<StepBody>(i), 0.f);
            s.position = 0.f;
            break;
        case LoopType::Incremental:
            for (std::uint32_t i = s.head; i != kNone; i = steps_[i].next) {
                const StepNode& node = steps_[i];
                if (node.isCallback || !node.captured) continue;
                StepBody& st = steps_.Part<StepBody>(i);
                TweenDef& d = st.tween;
                if (d.mode == TweenDef::Mode::By || d.mode == TweenDef::Mode::Shake) {
                    // The amount added stays in the value; counting from 0 again makes the next
                    // loop add the full change on top.
                    st.applied = glm::vec4(0.f);
                } else if (d.kind == ValueKind::Quat) {
                    const glm::quat from = ValueTraits<glm::quat>::Unpack(d.start);
                    const glm::quat to = ValueTraits<glm::quat>::Unpack(d.end);
                    d.start = d.end;
                    // inverse(from) * to is the turn made in this loop, and it is applied once
                    // more after `to`: 0 to 30 degrees about an axis becomes 30 to 60.
                    d.end = ValueTraits<glm::quat>::Pack(to * (glm::inverse(from) * to));
                } else {
                    const glm::vec4 change = d.end - d.start;
                    d.start = d.end;
                    // Moves the range on by its own length: 0 to 2 becomes 2 to 4, then 4 to 6.
                    d.end += change;
                }
            }
            s.position = 0.f;
            break;
        case LoopType::Yoyo:
            break;  // turns round where it is
    }
    for (std::uint32_t i = s.head; i != kNone; i = steps_[i].next) {
        StepNode& st = steps_[i];
        // A callback at the turning point of a yoyo has just run; it runs once there, not twice.
        st.done = s.loopType == LoopType::Yoyo && st.isCallback && st.start == s.position;
    }
}

void Engine::Finish(std::uint32_t seq) {
    SequenceSlot& s = seqs_[seq];
    const std::uint32_t generation = s.generation;
    s.finishing = true;
    // Moved out of the slot first, so it can run only once and does not live in storage that a
    // call on the handle could overwrite while it runs. The sequence is still live here, so its
    // handles work inside the callback.
    Callback onComplete = std::move(extras(seq).onComplete);
    if (onComplete) {
        InCallback guard(*this);
        onComplete();
    }
    if (s.generation == generation && !s.killed) MarkKilled(seq);
}

void Engine::MarkKilled(std::uint32_t seq) {
    SequenceSlot& s = seqs_[seq];
    if (s.killed) return;
    // All bookkeeping comes before onKill: inside that callback the handles are already stale, and
    // another Kill on this sequence returns at once.
    s.killed = true;
    s.generation = NextGeneration(s.generation);
    targets_[s.activeIndex] = {};
    ++killedSinceCompact_;
    Callback onKill = std::move(extras(seq).onKill);
    if (onKill) {
        InCallback guard(*this);
        onKill();
    }
}

void Engine::Release(std::uint32_t seq) {
    SequenceSlot& s = seqs_[seq];
    for (std::uint32_t i = s.head; i != kNone;) {
        StepNode& st = steps_[i];
        // Read before the node is reset and handed back to the pool, which clears the link.
        const std::uint32_t next = st.next;
        st.generation = NextGeneration(st.generation);
        st.owner = st.prev = st.next = kNone;
        st.done = st.captured = false;
        StepBody& body = steps_.Part<StepBody>(i);
        // Resetting the body destroys the captures of getter, setter and callback now, rather than
        // when the pool next uses the step.
        body.tween = TweenDef{};
        body.callback = nullptr;
        steps_.Release(i);
        i = next;
    }
    // The generation must outlive the reset: starting again from the default could make an old
    // handle match the next sequence in this slot.
    const std::uint32_t generation = s.generation;  // already moved on when it was killed
    s = SequenceSlot{};
    s.generation = generation;
    SequenceExtras& x = extras(seq);
    x.id.clear();
    x.onComplete = nullptr;
    x.onKill = nullptr;
    seqs_.Release(seq);
}

void Engine::Compact() {
    if (killedSinceCompact_ == 0) return;
    killedSinceCompact_ = 0;
    // Closes the gaps in place and keeps the playing order. `kept` never passes k, so no entry is
    // overwritten before it is read: with slots 4, 7, 9 and 7 killed, 9 moves from place 2 to 1
    // and its activeIndex follows.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < active_.size(); ++k) {
        const std::uint32_t i = active_[k];
        SequenceSlot& s = seqs_[i];
        if (s.killed) {
            Release(i);
            continue;
        }
        s.activeIndex = static_cast<std::uint32_t>(kept);
        targets_[kept] = targets_[k];
        active_[kept++] = i;
    }
    active_.resize(kept);
    targets_.resize(kept);
}

}  // namespace engine::tween::detail
