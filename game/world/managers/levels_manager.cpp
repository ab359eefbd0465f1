/*
 * Keeps two level numbers apart, the saved counter and the number being played, together with the
 * outcome flags of the current and the previous level. A success advances only the saved counter;
 * PreReset then copies it into the number being played and moves the outcome flags one level back.
 * Entering the Game phase starts the level, while success and failure set their flags, raise their
 * events and switch to the Finish phase. Level settings are handed in from outside and are null
 * until then.
 */
#include "game/world/managers/levels_manager.h"

#include <limits>

#include <algorithm>

#include "framework/core/events.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/publisher.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/world/entities/race_link.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"

namespace Tavrin::Application::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.LevelsManager";

struct State {
    // The defaults differ on purpose: the saved counter is valid from the start, while 0 in the
    // two numbers below means that no level has been chosen yet.
    int currentSavedLevelIndex = 1;
    int currentLevelIndex = 0;
    int previousLevelIndex = 0;
    bool isCurrentLevelStarted = false;
    bool isCurrentLevelFinished = false;
    bool isCurrentLevelSucceed = false;
    bool isPreviousLevelFinished = false;
    bool isPreviousLevelSucceed = false;
    std::shared_ptr<Settings::Level> currentLevel;
};
using Manager = StaticManager<State>;

// The old values must be copied before they are overwritten. After winning level 4 the saved
// counter is 5, so this leaves previous 4, current 5, previous succeeded true and the current
// flags false.
void OnPreReset() {
    State& s = Manager::state();
    s.previousLevelIndex = s.currentLevelIndex;
    s.currentLevelIndex = s.currentSavedLevelIndex;
    s.isPreviousLevelFinished = s.isCurrentLevelFinished;
    s.isPreviousLevelSucceed = s.isCurrentLevelSucceed;
    s.isCurrentLevelSucceed = false;
    s.isCurrentLevelStarted = false;
    s.isCurrentLevelFinished = false;
}

void OnPostReset() {
    // The success flag of the previous level is left alone and can be read until the next
    // PreReset, whereas the finished flag lasts only for the reset itself.
    Manager::state().isPreviousLevelFinished = false;
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Events::PreReset, &OnPreReset),
                                          Subscriptions::On(Events::PostReset, &OnPostReset)});
    return handlers;
}

StateSubscriptions& PhaseHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kGlobalState,
                                       {{"GlobalStateGameEnter", &LevelsManager::PerformLevelStart}});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers, .stateHandlers = &PhaseHandlers};

// The counter stops at the largest number rather than wrapping to a negative one, which the next
// start would take for level 1.
int NextLevelNumber(int level) {
    return level == std::numeric_limits<int>::max() ? level : level + 1;
}

// The level is also set without initializing (tests, the locations' choice): a change registers.
State& Changed() {
    Manager::RegisterReset(kManager);
    return Manager::state();
}

}  // namespace

void LevelsManager::EnsureInitialized() {
    Manager::Start(kManager, [](State& s) {
        // Counters below 1 are outside the level model (an old develop step could store 0).
        s.currentSavedLevelIndex = std::max(1, Tavrin::Managers::StorageManager::GetInt(levelStorageKey, 1));
        s.previousLevelIndex = s.currentLevelIndex;
        s.currentLevelIndex = s.currentSavedLevelIndex;
    });
}

// Registers the state's reset and binds the phase handlers without loading the counter;
// PerformLevelStart loads it when the phase is entered.
void LevelsManager::BindHandlers() {
    Changed();
    PhaseHandlers().Bind();
}

void LevelsManager::PerformLevelStart() {
    EnsureInitialized();
    Manager::state().isCurrentLevelStarted = true;
    Events::LevelStarted.Call(Manager::state().currentLevelIndex);
}

void LevelsManager::PerformLevelSucceed() {
    EnsureInitialized();
    State& s = Manager::state();
    s.isCurrentLevelSucceed = true;
    s.isCurrentLevelFinished = true;
    // Taken before the events run, so both events and the rating check below speak of the level
    // just won, not of the one the saved counter now names.
    const int index = s.currentLevelIndex;
    {
        // The counted level and what its handlers save with it (the level's coins among them)
        // reach the disk in one write.
        Tavrin::Managers::StorageManager::Transaction counted;
        // Only the saved counter moves. With level 5 played and saved, it becomes 6 while
        // currentLevelIndex stays 5 until PreReset, so the finish phase can still ask about the
        // level that was won.
        s.currentSavedLevelIndex = NextLevelNumber(s.currentSavedLevelIndex);
        Save();
        Events::LevelSucceed.Call(index, 0);
        Events::LevelFinished.Call(index);
    }
    // Comes after the transaction's scope has closed, so the phase change and what it triggers are
    // not part of that write.
    StatesManager::ChangeGlobalState<Controllers::GlobalStateMachine::Finish>();
    if (index == SettingsManager::settings().rateLevel) Publisher::EnableAggressivePromotion();
}

// The saved counter is not touched, so the next reset takes the same number again. The flags are
// set before the events, so handlers already find the level done and not succeeded.
void LevelsManager::PerformLevelFailed() {
    EnsureInitialized();
    State& s = Manager::state();
    s.isCurrentLevelSucceed = false;
    s.isCurrentLevelFinished = true;
    const int index = s.currentLevelIndex;
    Events::LevelFailed.Call(index, 0);
    Events::LevelFinished.Call(index);
    StatesManager::ChangeGlobalState<Controllers::GlobalStateMachine::Finish>();
}

void LevelsManager::SetPreviousLevel() {
    // At level 1 this passes 0, which the setter raises back to 1. Saving comes before the reset
    // request, and the reset makes the new counter the number being played.
    SetCurrentLevelIndex(currentSavedLevelIndex() - 1);
    Save();
    Events::RequestReset();
}

void LevelsManager::SetNextLevel() {
    SetCurrentLevelIndex(NextLevelNumber(currentSavedLevelIndex()));
    Save();
    Events::RequestReset();
}

void LevelsManager::Save() {
    Tavrin::Managers::StorageManager::SetInt(levelStorageKey, Manager::state().currentSavedLevelIndex);
    Tavrin::Managers::StorageManager::Save();
}

const std::shared_ptr<Settings::Level>& LevelsManager::currentLevel() {
    return Manager::state().currentLevel;
}
void LevelsManager::SetCurrentLevel(std::shared_ptr<Settings::Level> level) {
    Changed().currentLevel = std::move(level);
}

int LevelsManager::currentLevelIndex() {
    EnsureInitialized();
    return Manager::state().currentLevelIndex;
}

// The number being played follows at the next PreReset. Nothing is written to the store here;
// callers that want to keep the value call Save.
void LevelsManager::SetCurrentLevelIndex(int index) {
    EnsureInitialized();
    Manager::state().currentSavedLevelIndex = std::max(1, index);
}

int LevelsManager::currentSavedLevelIndex() {
    EnsureInitialized();
    return Manager::state().currentSavedLevelIndex;
}

int LevelsManager::previousLevelIndex() {
    return Manager::state().previousLevelIndex;
}

float LevelsManager::GetCurrentLevelDistance() {
    // No level is set before the first choice of location and level, and the distance is then 0.
    const std::shared_ptr<Settings::Level>& level = Manager::state().currentLevel;
    return level ? level->GetDistance() : 0.f;
}

bool LevelsManager::IsCurrentLevelStarted() {
    return Manager::state().isCurrentLevelStarted;
}
// Reads the flag set by success or failure, unlike IsCurrentLevelFinished, which measures the
// player's progress. A level failed half-way is done but not finished.
bool LevelsManager::IsCurrentLevelDone() {
    return Manager::state().isCurrentLevelFinished;
}
float LevelsManager::GetCurrentLevelProgress() {
    return Entities::Race::PlayerProgress();
}
bool LevelsManager::IsCurrentLevelFinished() {
    return GetCurrentLevelProgress() >= 1.f;
}
bool LevelsManager::IsCurrentLevelSucceed() {
    return Manager::state().isCurrentLevelSucceed;
}
bool LevelsManager::IsPreviousLevelFinished() {
    return Manager::state().isPreviousLevelFinished;
}
bool LevelsManager::IsPreviousLevelSucceed() {
    return Manager::state().isPreviousLevelSucceed;
}

bool LevelsManager::IsCurrentLevelUnlockNeeded() {
    const std::shared_ptr<Settings::Level>& level = Manager::state().currentLevel;
    return level && level->isUnlockNeeded;
}

bool LevelsManager::IsCurrentLevelRestarted() {
    return Manager::state().currentLevelIndex == Manager::state().previousLevelIndex;
}

bool LevelsManager::IsTutorialLevel() {
    return currentLevelIndex() == 1 && SettingsManager::settings().isTutorialEnabled;
}

// Numbers are 1-based and the list is 0-based, hence the minus one. With 30 levels, number 30
// gives 29 and number 31 gives 0 again.
int LevelsManager::GetCurrentLevelDataIndex() {
    return LocationsManager::Wrap(currentLevelIndex() - 1, LocationsManager::GetLevelsCount());
}

}  // namespace Tavrin::Application::Managers
