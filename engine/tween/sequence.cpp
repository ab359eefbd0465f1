/*
 * Turns calls on two small handles into changes of slots that the engine owns. A handle holds just
 * an index and a generation, and the slot is looked up anew on each call, so a handle that has
 * outlived its sequence ends in a no-op or a zero answer. Calls that add steps go through
 * Building, which also refuses a sequence that has started; settings and controls need only Live.
 * Chained calls return a copy of the handle even when the step was refused, so the chain can go
 * on.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_engine.h"

namespace engine::tween {
namespace {
detail::Engine& E() {
    return detail::Engine::Get();
}

// Changes a live sequence; a stale handle changes nothing.
template <class F>
void Edit(std::uint32_t index, std::uint32_t generation, F change) {
    if (detail::SequenceSlot* s = E().Live(index, generation)) change(*s);
}

// Reads a live sequence; a stale handle reads a zero value.
template <class F>
auto Read(std::uint32_t index, std::uint32_t generation, F field) {
    using T = decltype(field(std::declval<const detail::SequenceSlot&>()));
    const detail::SequenceSlot* s = E().Live(index, generation);
    return s ? field(*s) : T{};
}

// A late step is dropped; LastTween then answers null rather than an older tween.
void DropLate(std::uint32_t index, std::uint32_t generation) {
    // Live rather than Building, because the usual reason for a refusal is that the sequence has
    // already started.
    if (detail::SequenceSlot* s = E().Live(index, generation)) s->lastTween = detail::kNone;
}
}  // namespace

Sequence Sequence::Append(const TweenDef& tween) const {
    // The current duration serves as the start time. With 2 s on the timeline, a 0.5 s tween
    // starts at 2 and AddTween raises the duration to 2.5, where the next Append goes.
    if (detail::SequenceSlot* s = E().Building(index_, generation_))
        E().AddTween(index_, s->duration, tween);
    else
        DropLate(index_, generation_);
    return *this;
}

Sequence Sequence::Insert(float time, const TweenDef& tween) const {
    if (E().Building(index_, generation_))
        E().AddTween(index_, time, tween);
    else
        DropLate(index_, generation_);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    // A negative interval counts as 0, so the timeline never shrinks below the end of a step
    // already on it.
    if (detail::SequenceSlot* s = E().Building(index_, generation_)) s->duration += std::max(0.f, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(Callback callback) const {
    if (detail::SequenceSlot* s = E().Building(index_, generation_))
        E().AddCallback(index_, s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float time, Callback callback) const {
    if (E().Building(index_, generation_)) E().AddCallback(index_, time, std::move(callback));
    return *this;
}

Sequence Sequence::SetId(std::string_view id) const {
    if (E().Live(index_, generation_)) E().extras(index_).id.assign(id);
    return *this;
}

Sequence Sequence::SetTarget(tween::Target target) const {
    // Checked before the sequence is looked up, so a dead target cannot replace an owner set
    // earlier.
    if (!target.IsAlive()) return *this;
    if (E().Live(index_, generation_)) E().SetTarget(index_, target);
    return *this;
}

Sequence Sequence::SetLoops(int count, LoopType type) const {
    Edit(index_, generation_, [&](detail::SequenceSlot& s) {
        // Any negative count is stored as -1, and 0 becomes 1: -5 gives -1, 0 gives 1, 3 gives 3.
        // Advance takes a negative value as forever and compares the others with the loops already
        // completed.
        s.loops = count < 0 ? -1 : std::max(1, count);
        s.loopType = type;
    });
    return *this;
}

Sequence Sequence::SetTimeScale(float scale) const {
    // Zero holds the sequence still without pausing it: after its first pass, Update skips a step
    // that is not positive. A negative scale would mean running time backwards, so it is raised to
    // 0.
    Edit(index_, generation_, [&](detail::SequenceSlot& s) { s.timeScale = std::max(0.f, scale); });
    return *this;
}

Sequence Sequence::SetUnscaled(bool unscaled) const {
    Edit(index_, generation_, [&](detail::SequenceSlot& s) { s.unscaled = unscaled; });
    return *this;
}

Sequence Sequence::OnComplete(Callback callback) const {
    // Replaces an earlier callback; a sequence holds one of each kind.
    if (E().Live(index_, generation_)) E().extras(index_).onComplete = std::move(callback);
    return *this;
}

Sequence Sequence::OnKill(Callback callback) const {
    if (E().Live(index_, generation_)) E().extras(index_).onKill = std::move(callback);
    return *this;
}

void Sequence::Pause() const {
    Edit(index_, generation_, [](detail::SequenceSlot& s) { s.paused = true; });
}

void Sequence::Play() const {
    Edit(index_, generation_, [](detail::SequenceSlot& s) { s.paused = false; });
}

void Sequence::Kill(bool complete) const {
    if (E().Live(index_, generation_)) E().Kill(index_, complete);
}

bool Sequence::IsActive() const {
    return E().Live(index_, generation_) != nullptr;
}

bool Sequence::IsPlaying() const {
    return Read(index_, generation_, [](const detail::SequenceSlot& s) { return !s.paused; });
}

bool Sequence::IsStarted() const {
    return Read(index_, generation_, [](const detail::SequenceSlot& s) { return s.started; });
}

float Sequence::Duration() const {
    return Read(index_, generation_, [](const detail::SequenceSlot& s) { return s.duration; });
}

float Sequence::Elapsed() const {
    return Read(index_, generation_, [](const detail::SequenceSlot& s) { return s.position; });
}

int Sequence::CompletedLoops() const {
    return Read(index_, generation_, [](const detail::SequenceSlot& s) { return s.completedLoops; });
}

float Sequence::TimeScale() const {
    return Read(index_, generation_, [](const detail::SequenceSlot& s) { return s.timeScale; });
}

std::string_view Sequence::Id() const {
    // The view points into the slot's own storage, so use it before the id changes or the sequence
    // is freed.
    return E().Live(index_, generation_) ? E().extras(index_).id.view() : std::string_view{};
}

tween::Target Sequence::Target() const {
    return E().Live(index_, generation_) ? E().TargetOf(index_) : tween::Target{};
}

Tween Sequence::LastTween() const {
    const detail::SequenceSlot* s = E().Live(index_, generation_);
    if (!s || s->lastTween == detail::kNone) return {};
    // The slot stores only the step's index; the generation is added here so that the new handle
    // goes stale when the step is freed.
    return Tween(s->lastTween, E().step(s->lastTween).generation);
}

Tween Tween::SetEase(Ease ease, const EaseParams& params) const {
    // ApplyTween reads the curve afresh at each update, so a change in mid-flight shows at the
    // next one, and the value may jump to the new curve.
    if (E().LiveStep(index_, generation_)) E().body(index_).tween.SetEase(ease, params);
    return *this;
}

bool Tween::IsActive() const {
    return E().LiveStep(index_, generation_) != nullptr;
}

Sequence Tween::GetSequence() const {
    const detail::StepNode* st = E().LiveStep(index_, generation_);
    if (!st) return {};
    return Sequence(st->owner, E().seq(st->owner).generation);
}

}  // namespace engine::tween
