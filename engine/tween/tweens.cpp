/*
 * Forwards the module's free functions to the engine that Engine::Get returns and keeps no state
 * of its own. Callers hold a Sequence, an index with its generation, instead of a pointer into the
 * pools.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <climits>

#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween_engine.h"

namespace engine::tween {
namespace {
detail::Engine& E() {
    return detail::Engine::Get();
}
}  // namespace

std::uint32_t detail::NextShakeSeed() {
    return static_cast<std::uint32_t>(Random::Range(0, INT_MAX));
}

void Reserve(const Capacity& capacity) {
    // Negative counts become 0 before the cast: -1 as an unsigned number would be 4294967295, and
    // the pool would add chunks until it got there.
    E().Reserve(static_cast<std::uint32_t>(std::max(0, capacity.sequences)),
                static_cast<std::uint32_t>(std::max(0, capacity.tweens)));
}

void Install(MainLoop& loop) {
    loop.AddHook(Stage::Tweens, "tweens", [] { Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

void Update(float scaledDelta, float unscaledDelta) {
    E().Update(scaledDelta, unscaledDelta);
}

void Reset() {
    E().Clear();
}

Sequence NewSequence() {
    const std::uint32_t i = E().Create();
    return Sequence(i, E().seq(i).generation);
}

Sequence Start(const TweenDef& tween) {
    return NewSequence().Append(tween);
}

int KillAll(bool complete) {
    return E().KillMatching([](std::uint32_t) { return true; }, complete);
}

int KillTarget(Target target, bool complete) {
    if (!target.IsAlive()) return 0;
    return E().KillTarget(target, complete);
}

int KillId(std::string_view id, bool complete) {
    // An id that was never assigned compares equal to an empty view, so without this check an
    // empty id would kill every unnamed sequence.
    if (id.empty()) return 0;
    return E().KillMatching([id](std::uint32_t seq) { return E().extras(seq).id == id; }, complete);
}

void PauseAll() {
    E().SetPausedAll(true);
}
void PlayAll() {
    E().SetPausedAll(false);
}

int ActiveCount() {
    return E().ActiveCount();
}

Stats GetStats() {
    return {static_cast<int>(E().sequenceCapacity()), static_cast<int>(E().tweenCapacity()), E().growths()};
}

}  // namespace engine::tween
