/*
 * Turns game events into one result per race and a set of counts for the run. A level's start
 * opens a fresh result, the player's finish fixes the position, and the level's failure or success
 * fills in the rest and passes it to the callback. Mission, chest and reward events feed the
 * counts, which SummarizeRun joins with balances read from the game's managers. The subscriptions
 * sit in file-level state, so two reporters must not live at once.
 */
#include "app/race_report.h"

#include <fmt/format.h>

#include "engine/core/time.h"
#include "framework/core/events.h"
#include "framework/managers/rewards_manager.h"
#include "game/events.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/missions/base_mission.h"
#include "game/progression_events.h"
#include "game/racer_events.h"
#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/settings/location_settings.h"

namespace app {

namespace {

using Tavrin::Application::Managers::CharactersManager;

// The subscriptions of the one reporter; kept here so the game's headers stay free of app types.
struct Subscriptions {
    Tavrin::Event<int>::Subscriber started;
    Tavrin::Event<int, int>::Subscriber failed, succeeded;
    Tavrin::Event<Tavrin::Application::Entities::Player*>::Subscriber finished;
    Tavrin::Event<Tavrin::Application::Managers::BaseMission*>::Subscriber missionChanged;
    Tavrin::Event<>::Subscriber chestOpened, rewardChanged;
};
// A second reporter would overwrite these handles, and the first one could then no longer
// unsubscribe its own handlers.
Subscriptions subscriptions;
// Whether the daily reward stood ready at its last change: a change from ready to waiting is a claim.
bool dailyWasReady = false;

}  // namespace

// An empty location prints as a question mark; the multiplier gets one decimal and the time two,
// so 38.524 seconds reads "38.52 s".
std::string FormatRaceResult(const RaceResult& r) {
    return fmt::format("race {}: level {} ({}) position {}/{} coins {} x{:.1f} {} {:.2f} s", r.race, r.level,
                       r.location.empty() ? "?" : r.location, r.position, r.racers, r.coins, r.multiplier,
                       r.won ? "won" : "lost", r.seconds);
}

RaceReporter::RaceReporter(std::function<void(const RaceResult&)> onRace) : onRace_(std::move(onRace)) {
    using Tavrin::Events;
    namespace Game = Tavrin::Application;
    // The handlers capture this as a bare pointer, so their handles are kept for the destructor to
    // remove.
    subscriptions.started = Events::LevelStarted.Add([this](int level) { OnLevelStarted(level); });
    subscriptions.failed = Events::LevelFailed.Add([this](int, int) { OnLevelEnded(false); });
    subscriptions.succeeded = Events::LevelSucceed.Add([this](int, int) { OnLevelEnded(true); });
    subscriptions.finished = Game::RacerEvents::PlayerFinished.Add([this](auto*) { OnPlayerFinished(); });
    subscriptions.missionChanged = Game::ProgressionEvents::ActiveMissionStateChanged.Add(
        [this](auto* mission) { OnMissionStateChanged(mission); });
    subscriptions.chestOpened = Game::Events::ChestOpened.Add([this] { ++counts_.chestsOpened; });
    // The flag outlives the object, so a new reporter must not inherit the last one's value.
    dailyWasReady = false;
    subscriptions.rewardChanged = Events::RewardStateChanged.Add([this] {
        using Tavrin::Managers::RewardsManager;
        const RewardsManager::State state = RewardsManager::GetState();
        // Available followed by Waiting adds one; a second Waiting adds nothing, because the first
        // one cleared the flag.
        if (dailyWasReady && state == RewardsManager::State::Waiting) ++counts_.dailyTaken;
        dailyWasReady = state == RewardsManager::State::Available;
    });
}

RaceReporter::~RaceReporter() {
    using Tavrin::Events;
    namespace Game = Tavrin::Application;
    Events::LevelStarted -= subscriptions.started;
    Events::LevelFailed -= subscriptions.failed;
    Events::LevelSucceed -= subscriptions.succeeded;
    Game::RacerEvents::PlayerFinished -= subscriptions.finished;
    Game::ProgressionEvents::ActiveMissionStateChanged -= subscriptions.missionChanged;
    Game::Events::ChestOpened -= subscriptions.chestOpened;
    Events::RewardStateChanged -= subscriptions.rewardChanged;
}

void RaceReporter::OnMissionStateChanged(Tavrin::Application::Managers::BaseMission* mission) {
    // A state change that carries no mission, or one not completed, leaves the count alone.
    if (mission && mission->IsMissionCompleted()) ++counts_.missionsClaimed;
}

RunSummary SummarizeRun(const RunCounts& counts) {
    using namespace Tavrin::Application::Managers;
    RunSummary summary;
    summary.coins = CurrencyManager::Get();
    summary.keys = ChestManager::GetCurrentKeysCount();
    // Skins are summed over every item group: groups with 2 of 10 and 3 of 14 unlocked give 5/24.
    for (const auto& group : ItemsManager::GetAllGroups()) {
        summary.skinsOwned += static_cast<int>(group->GetUnlockedItems().size());
        summary.skinsTotal += static_cast<int>(group->GetAllItems().size());
    }
    summary.missionsClaimed = counts.missionsClaimed;
    summary.chestsOpened = counts.chestsOpened;
    summary.dailyTaken = counts.dailyTaken;
    return summary;
}

std::string FormatRunSummary(const RunSummary& s) {
    return fmt::format("summary: coins {} keys {} skins {}/{} missions {} chests {} daily {}", s.coins,
                       s.keys, s.skinsOwned, s.skinsTotal, s.missionsClaimed, s.chestsOpened, s.dailyTaken);
}

void RaceReporter::OnLevelStarted(int level) {
    current_ = RaceResult{};
    // The count rises when a race ends, so a race that starts and never ends leaves its number to
    // the next one.
    current_.race = racesFinished_ + 1;
    current_.level = level;
    // Without settings the location stays empty, which the formatter allows for.
    if (auto settings = Tavrin::Application::Managers::LocationsManager::GetCurrentLocationSettings())
        current_.location = settings->jetpackBlocksFolder;
    startTime_ = engine::Time::unscaledTime();
    running_ = true;
    finishedRecorded_ = false;
}

void RaceReporter::OnPlayerFinished() {
    // A finish outside a race is ignored, and so is a repeat, so the position of the first finish
    // stands.
    if (!running_ || finishedRecorded_) return;
    current_.position = CharactersManager::GetPlayerPosition();
    finishedRecorded_ = true;
}

void RaceReporter::OnLevelEnded(bool won) {
    if (!running_) return;
    // Cleared before the result is built and handed on, so a second end event for the same level,
    // even one raised from the callback, reports nothing.
    running_ = false;
    // A player who never finished gets the position held at this moment; a recorded finish is not
    // overwritten.
    if (!finishedRecorded_) current_.position = CharactersManager::GetPlayerPosition();
    // Bots still to come count as racers, except on the tutorial level, where none ever comes.
    current_.racers = static_cast<int>(CharactersManager::GetAllCharacters().size());
    // With 4 characters present and 2 bots not yet spawned, the field is 6.
    if (!Tavrin::Application::Managers::LevelsManager::IsTutorialLevel())
        current_.racers += Tavrin::Application::Managers::BotsManager::GetNotSpawnedBotsCount();
    current_.multiplier = CharactersManager::GetPlayerMultiplier();
    // What the finish pays for the level's coins, with the score upgrade in the multiplier.
    current_.coins = Tavrin::Application::Managers::CurrencyManager::GetLevelPayout(
        CharactersManager::GetCurrentPlayerCurrencyMultiplier());
    current_.won = won;
    current_.seconds = engine::Time::unscaledTime() - startTime_;
    // Raised before the callback, so racesFinished() read from inside it already includes this
    // race.
    ++racesFinished_;
    if (onRace_) onRace_(current_);
}

}  // namespace app
