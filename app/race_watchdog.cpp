#include "app/race_watchdog.h"

#include <spdlog/spdlog.h>

#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/levels_manager.h"

namespace app {

namespace {

using Tavrin::Application::Managers::CharactersManager;
using Tavrin::Application::Managers::LevelsManager;

// Far below any racer's pace: a slow on-foot run covers its level at 10 units a second or more.
constexpr double kSlowestSpeed = 4.0;
// The start and the slow motions of a race, on top.
constexpr double kSpareSeconds = 60.0;

}  // namespace

RaceWatchdog::RaceWatchdog(engine::MainLoop& loop) {
    loop.AddHook(engine::Stage::Update, "app.raceWatchdog", [this] { Step(); });
}

double RaceWatchdog::LimitFor(float distance) {
    return kSpareSeconds + static_cast<double>(distance) / kSlowestSpeed;
}

void RaceWatchdog::Step() {
    if (clock_.Advance()) {
        raceTime_ = 0.;
        givenUp_ = false;
    }
    if (clock_.phase() != RacePhase::Game || givenUp_) return;
    raceTime_ += engine::Time::deltaTime();
    const double limit = LimitFor(LevelsManager::GetCurrentLevelDistance());
    if (raceTime_ < limit) return;
    givenUp_ = true;
    GiveUp(limit);
}

void RaceWatchdog::GiveUp(double limit) {
    Tavrin::Application::Entities::Player* player = CharactersManager::GetPlayer();
    const glm::vec3 at = player ? player->GetPosition() : glm::vec3(0.f);
    spdlog::error(
        "Level {} has not ended within {:.0f} s of race (its distance is {:.0f}): the player is stuck at "
        "({:.1f}, {:.1f}, {:.1f}); the level fails",
        LevelsManager::currentLevelIndex(), limit, LevelsManager::GetCurrentLevelDistance(), at.x, at.y,
        at.z);
    // The player's loss fails the level the usual way; a player that cannot lose any more fails it
    // directly.
    if (player && player->isAlive && !player->isFinished)
        player->Lose();
    else
        LevelsManager::PerformLevelFailed();
}

}  // namespace app
