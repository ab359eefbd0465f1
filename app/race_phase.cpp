/*
 * Maps the states manager's global state to a RacePhase and times how long that phase has lasted;
 * the times move on when Advance is called.
 */
#include "app/race_phase.h"

#include "engine/core/time.h"
#include "game/phases/states_manager.h"

namespace app {

using Tavrin::Application::Managers::StatesManager;

RacePhase CurrentRacePhase() {
    if (StatesManager::IsGlobalStateMenu()) return RacePhase::Menu;
    if (StatesManager::IsGlobalStateGame()) return RacePhase::Game;
    if (StatesManager::IsGlobalStateJetpack()) return RacePhase::Jetpack;
    if (StatesManager::IsGlobalStateFinish()) return RacePhase::Finish;
    return RacePhase::None;
}

bool PhaseClock::Advance() {
    const RacePhase phase = CurrentRacePhase();
    const double now = engine::Time::unscaledTime();
    // The first call counts as a change even when the phase is None, which is also phase_'s
    // default.
    const bool changed = !seen_ || phase != phase_;
    if (changed) {
        seen_ = true;
        phase_ = phase;
        start_ = now;
    }
    elapsed_ = now - start_;
    return changed;
}

}  // namespace app
