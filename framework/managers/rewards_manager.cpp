/*
 * Works out, from saved progress, the configuration and the clock, whether a reward can be claimed
 * now. EnsureInitialized loads the configuration and starts the manager with its event handlers;
 * OnApplicationLoaded then restores the saved progress or seeds a first launch. From there
 * CheckStep runs on Update and PostReset and makes a step Available once its interval has passed,
 * and ReceiveReward turns it back to Waiting. RewardsState mirrors the index, circle and level,
 * while the saved time and the claimed flag live in StorageManager alone and are read from there
 * each time. The setters only change values, so a Save must follow them.
 */
#include "framework/managers/rewards_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "engine/data/data.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/saturating.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/core/times.h"
#include "framework/managers/storage_manager.h"
#include "framework/resources/resource_text.h"

namespace Tavrin::Managers {
namespace {

using State = RewardsManager::State;

// The index, circle and level are copies of stored values, so a change must reach both places;
// SetCurrentIndex, SetCurrentCircle and OnLevelSucceed do that.
struct RewardsState {
    RewardsManager::RewardsData data;
    State state = State::None;
    int index = -1;
    int level = 0;
    int circle = 0;
    bool initialized = false;  // the application has loaded
};
using Manager = StaticManager<RewardsState>;

int StepCount() {
    return static_cast<int>(Manager::state().data.stepValues.size());
}

// An index left from a longer list of steps is wrapped into the current one.
int WrapIndex(int index) {
    // With 7 steps, a stored 9 becomes 9 % 7 = 2. There must be at least one step, or the modulo
    // divides by zero: OnApplicationLoaded returns early without steps, and CheckRanges refuses an
    // empty remote list.
    if (index < StepCount()) return index;
    spdlog::warn("Rewards: stored step {} is beyond the {} configured steps; wrapped", index, StepCount());
    return index % StepCount();
}

// The state is stored before the events go out, so a handler that asks GetState sees the new one.
// Nothing compares it with the old state: an unclaimed step that falls due again raises
// RewardStateAvailable a second time.
void ChangeState(State state) {
    Manager::state().state = state;
    if (state == State::Available) Events::RewardStateAvailable.Call();
    if (state == State::Waiting) Events::RewardStateWaiting.Call();
    Events::RewardStateChanged.Call();
}

// Whole seconds, the unit of the stored time and of the configured intervals.
std::int64_t Now() {
    return Times::NowMilliseconds() / 1000;
}

// Reads into a fresh record and moves it over only after both parsing and the range check succeed,
// so a failure leaves the caller's data as it was.
bool LoadData(std::string_view text, std::string_view source, RewardsManager::RewardsData& into) {
    RewardsManager::RewardsData read;
    try {
        engine::data::ReadYaml(text, read, source);
    } catch (const std::exception& e) {
        spdlog::error("Rewards: <b>{}</b> is unreadable: {}", source, e.what());
        return false;
    }
    if (const std::optional<std::string> fault = RewardsManager::CheckRanges(read)) {
        spdlog::error("Rewards: <b>{}</b> is refused: {}", source, *fault);
        return false;
    }
    into = std::move(read);
    return true;
}

void OnApplicationLoaded() {
    RewardsState& current = Manager::state();
    // Until this is set CheckStep returns at once, so an early Update or PostReset can't move a
    // step before the saved progress is restored.
    current.initialized = true;
    if (StepCount() == 0) return;
    if (RewardsManager::IsPreviousSavesExists()) {
        current.index = StorageManager::GetInt(RewardsManager::latestIndexStorageKey, 0);
        // A count of finished circles is never below zero.
        current.circle = std::max(0, StorageManager::GetInt(RewardsManager::latestCircleStorageKey, 0));
        current.level = StorageManager::GetInt(RewardsManager::latestLevelStorageKey, 0);
        // Relaunched before the first step fell due: still no step to show, as on the first launch.
        if (current.index < 0) {
            current.index = -1;
            return;
        }
        current.index = WrapIndex(current.index);
        // Nothing new has fallen due here; this only announces the state the last session ended
        // in. CheckStep moves on from it if the interval has passed meanwhile.
        ChangeState(RewardsManager::IsCurrentStepRewardReceived() ? State::Waiting : State::Available);
        return;
    }
    const RewardsManager::RewardsData& data = current.data;
    // Index -1 with the claimed flag set makes the first due CheckStep take its ordinary path: it
    // adds one and lands on step 0, and a reset for a missed step can't trigger.
    RewardsManager::SetCurrentIndex(-1);
    RewardsManager::SetCurrentCircle(0);
    RewardsManager::SetRewardsReceived(true);
    // Backdated so that the first step falls due after the launch delay instead of a full
    // interval. With a delay of 3600 and an interval of 86400 it stores now - 82800, which is a
    // full interval old 3600 seconds from now.
    RewardsManager::SetNextRewardTime(
        SaturatingInt(Now() + data.timeDelayWhenFirstLaunch - data.timeBetweenSteps));
    RewardsManager::Save();
}

void OnRemoteParametersReceived(std::string text) {
    RewardsManager::RewardsDataContainer container;
    try {
        engine::data::ReadYaml(text, container, "RemoteParametersReceived");
    } catch (const std::exception& e) {
        spdlog::error("Rewards: remote parameters are unreadable: {}", e.what());
        return;
    }
    // isRemote starts out false, so the current configuration stays unless the remote text turns
    // the flag on.
    if (!container.rewardsData.isRemote) return;
    if (const std::optional<std::string> fault = RewardsManager::CheckRanges(container.rewardsData)) {
        spdlog::error("Rewards: remote parameters refused, the current ones stay: {}", *fault);
        return;
    }
    Manager::state().data = std::move(container.rewardsData);
    // The new list may be shorter: index 6 with 5 steps becomes 1. Only the copy in memory changes
    // here.
    if (Manager::state().index >= 0) Manager::state().index = WrapIndex(Manager::state().index);
}

// Keeps the level last reported, in memory for IsAutoShowAvailable and in the store for the next
// launch.
void OnLevelSucceed(int level, int) {
    Manager::state().level = level;
    StorageManager::SetInt(RewardsManager::latestLevelStorageKey, level);
    // Nothing else need save after a level succeeds; without this a quit at the finish forgets it.
    RewardsManager::Save();
}

void OnUpdate() {
    if (Manager::state().initialized) RewardsManager::CheckStep();
}

// PostReset calls CheckStep directly, which has its own check that the application has loaded.
Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Managers.RewardsManager",
        {Subscriptions::On(Events::ApplicationLoaded, &OnApplicationLoaded),
         Subscriptions::On(Events::RemoteParametersReceived, &OnRemoteParametersReceived),
         Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
         Subscriptions::On(Events::PostReset, &RewardsManager::CheckStep),
         Subscriptions::On(Events::Update, &OnUpdate)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

const engine::data::FieldTable<RewardsManager::StepValue>& RewardsManager::StepValue::Fields() {
    static const engine::data::FieldTable<StepValue> table{
        {"stepRewardCurrency", &StepValue::stepRewardCurrency}};
    return table;
}

// Ties the configuration's keys to the members. A new number also needs an entry in Ranges and in
// the list inside CheckRanges, or it is loaded unchecked.
const engine::data::FieldTable<RewardsManager::RewardsData>& RewardsManager::RewardsData::Fields() {
    static const engine::data::FieldTable<RewardsData> table{
        {"isRemote", &RewardsData::isRemote},
        {"shouldResetWhenStepMissed", &RewardsData::shouldResetWhenStepMissed},
        {"timeBetweenSteps", &RewardsData::timeBetweenSteps},
        {"timeDelayWhenFirstLaunch", &RewardsData::timeDelayWhenFirstLaunch},
        {"levelsCompletesAutoShow", &RewardsData::levelsCompletesAutoShow},
        {"defaultStepRewardCurrency", &RewardsData::defaultStepRewardCurrency},
        {"stepValues", &RewardsData::stepValues}};
    return table;
}

const engine::data::FieldTable<RewardsManager::RewardsDataContainer>&
RewardsManager::RewardsDataContainer::Fields() {
    static const engine::data::FieldTable<RewardsDataContainer> table{
        {"rewardsData", &RewardsDataContainer::rewardsData}};
    return table;
}

std::span<const RewardsManager::FieldRange> RewardsManager::Ranges() {
    // A step interval of zero or less would fall due every frame and save each time; coins beyond
    // these would make the balance meaningless.
    constexpr std::int64_t kYear = 365 * 86400;
    // Both bounds are allowed values. The "stepValues" entry limits the number of steps, and its
    // minimum of 1 is what refuses an empty list.
    static constexpr FieldRange kRanges[] = {{"timeBetweenSteps", 60, kYear},
                                             {"timeDelayWhenFirstLaunch", 0, kYear},
                                             {"levelsCompletesAutoShow", 0, 9999},
                                             {"defaultStepRewardCurrency", 0, 100'000},
                                             {"stepValues", 1, 365},
                                             {"stepValues[].stepRewardCurrency", 0, 100'000}};
    return kRanges;
}

// Checks the single numbers first, then the count of steps, then each step in turn, and stops at
// the first problem.
std::optional<std::string> RewardsManager::CheckRanges(const RewardsData& data) {
    // The field picks the range and the key is what the message shows, so a step can be named by
    // its position: "stepValues[2].stepRewardCurrency -5 is outside 0 to 100000". A field without
    // an entry in Ranges passes.
    const auto outside = [](std::string_view field, std::string_view key,
                            std::int64_t value) -> std::optional<std::string> {
        for (const FieldRange& range : Ranges())
            if (range.field == field && (value < range.min || value > range.max))
                return std::string(key) + " " + std::to_string(value) + " is outside " +
                       std::to_string(range.min) + " to " + std::to_string(range.max);
        return std::nullopt;
    };
    const std::pair<std::string_view, std::int64_t> values[] = {
        {"timeBetweenSteps", data.timeBetweenSteps},
        {"timeDelayWhenFirstLaunch", data.timeDelayWhenFirstLaunch},
        {"levelsCompletesAutoShow", data.levelsCompletesAutoShow},
        {"defaultStepRewardCurrency", data.defaultStepRewardCurrency}};
    for (const auto& [field, value] : values)
        if (std::optional<std::string> problem = outside(field, field, value)) return problem;
    if (std::optional<std::string> problem = outside("stepValues", "the count of stepValues",
                                                     static_cast<std::int64_t>(data.stepValues.size())))
        return problem;
    for (std::size_t i = 0; i < data.stepValues.size(); ++i)
        if (std::optional<std::string> problem = outside(
                "stepValues[].stepRewardCurrency", "stepValues[" + std::to_string(i) + "].stepRewardCurrency",
                data.stepValues[i].stepRewardCurrency))
            return problem;
    return std::nullopt;
}

// When the text can't be read or is refused, the data keeps its default empty list of steps, and
// that is what makes OnApplicationLoaded and CheckStep return early.
void RewardsManager::EnsureInitialized() {
    Manager::Start(kManager, [](RewardsState& current) {
        const std::optional<std::string> text = ResourceText::Read(resourcePath);
        if (!text)
            spdlog::error("Rewards: no configuration at <b>{}</b>; daily rewards stay off", resourcePath);
        else if (!LoadData(*text, resourcePath, current.data))
            spdlog::error("Rewards: daily rewards stay off");
    });
}

RewardsManager::State RewardsManager::GetState() {
    EnsureInitialized();
    return Manager::state().state;
}

int RewardsManager::GetCurrentIndex() {
    EnsureInitialized();
    return Manager::state().index;
}

int RewardsManager::GetCurrentCircle() {
    EnsureInitialized();
    return Manager::state().circle;
}

const RewardsManager::RewardsData& RewardsManager::GetRewardsData() {
    EnsureInitialized();
    return Manager::state().data;
}

// The reference points into the live configuration, which OnRemoteParametersReceived replaces, so
// don't keep it across frames.
const RewardsManager::StepValue& RewardsManager::GetStepValues(int stepIndex) {
    EnsureInitialized();
    if (stepIndex < 0 || stepIndex >= StepCount())
        throw std::out_of_range("Rewards: no step " + std::to_string(stepIndex) + " among " +
                                std::to_string(StepCount()));
    return Manager::state().data.stepValues[static_cast<std::size_t>(stepIndex)];
}

// Throws before the first step has fallen due, as the index is still -1.
const RewardsManager::StepValue& RewardsManager::GetCurrentStepValue() {
    return GetStepValues(GetCurrentIndex());
}

// The sum is made in 64 bits, since a saved time close to the int limit plus the interval would
// overflow an int.
std::int64_t RewardsManager::GetNextStepTime() {
    EnsureInitialized();
    return std::int64_t{StorageManager::GetInt(latestTimeStorageKey)} +
           Manager::state().data.timeBetweenSteps;
}

bool RewardsManager::IsAutoShowAvailable() {
    EnsureInitialized();
    return Manager::state().level >= Manager::state().data.levelsCompletesAutoShow;
}

void RewardsManager::ReceiveReward() {
    EnsureInitialized();
    if (Manager::state().state != State::Available)
        throw Exception("Can't receive reward when state of RewardsManager is not State.Available 😓");
    // Set before the state changes, so a handler of the events already finds the step claimed. The
    // save comes last and takes along whatever those handlers stored.
    SetRewardsReceived(true);
    ChangeState(State::Waiting);
    Save();
}

void RewardsManager::ReceiveReward(const std::function<void()>& giveReward) {
    EnsureInitialized();
    if (Manager::state().state != State::Available)
        throw Exception("Can't receive reward when state of RewardsManager is not State.Available 😓");
    // While this is open, the Save inside ReceiveReward is only noted, and the write happens when
    // it closes. If giveReward throws, the claim is never reached and the state stays Available.
    StorageManager::Transaction claim;
    giveReward();
    ReceiveReward();
}

// Takes the moment the current interval started, not the moment the next step is due;
// GetNextStepTime and CheckStep add or compare timeBetweenSteps themselves.
void RewardsManager::SetNextRewardTime(int seconds) {
    StorageManager::SetInt(latestTimeStorageKey, seconds);
}

void RewardsManager::SetCurrentIndex(int index) {
    Manager::state().index = index;
    StorageManager::SetInt(latestIndexStorageKey, index);
}

void RewardsManager::SetCurrentCircle(int circle) {
    Manager::state().circle = circle;
    StorageManager::SetInt(latestCircleStorageKey, circle);
}

void RewardsManager::SetRewardsReceived(bool received) {
    StorageManager::SetInt(latestRewardReceivedStorageKey, received ? 1 : 0);
}

void RewardsManager::Save() {
    StorageManager::Save();
}

// A stored time of 0 stands for a first launch.
bool RewardsManager::IsPreviousSavesExists() {
    return StorageManager::GetInt(latestTimeStorageKey) != 0;
}

bool RewardsManager::IsCurrentStepRewardReceived() {
    return StorageManager::GetInt(latestRewardReceivedStorageKey) == 1;
}

// Moves at most one step per call and restarts the interval from now, so a long absence yields one
// step and not several. With an interval of 86400, a saved time of 1000 and now at 90000, 89000
// seconds have passed: the step is due and the saved time becomes 90000.
void RewardsManager::CheckStep() {
    RewardsState& current = Manager::state();
    if (!current.initialized || StepCount() == 0) return;
    const RewardsData& data = current.data;
    const std::int64_t now = Now();
    const std::int64_t stored = StorageManager::GetInt(latestTimeStorageKey);
    // Before the first step the time stands a first launch's delay ahead of an interval ago.
    const std::int64_t latest =
        now + (current.index < 0 ? std::max(0, data.timeDelayWhenFirstLaunch - data.timeBetweenSteps) : 0);
    // A first launch with a delay of 172800 and an interval of 86400 rightly stores now + 86400;
    // the allowance in latest keeps that from being cut back to now.
    if (stored > latest) {
        spdlog::warn("Rewards: the saved time is {} s ahead of the clock; it counts as now", stored - latest);
        SetNextRewardTime(SaturatingInt(latest));
        Save();
        return;
    }
    if (now - stored < data.timeBetweenSteps) return;
    const bool received = IsCurrentStepRewardReceived();
    // The interval ran out with the step unclaimed, so the player returns to step 0 of circle 0,
    // claimable at once and with a full interval ahead.
    if (data.shouldResetWhenStepMissed && !received) {
        SetRewardsReceived(false);
        SetCurrentIndex(0);
        SetCurrentCircle(0);
        SetNextRewardTime(SaturatingInt(now));
        Save();
        ChangeState(State::Available);
        return;
    }
    {
        // The next step and its unclaimed flag in one write: a kill between the two would skip a
        // step at the next start.
        StorageManager::Transaction step;
        // Each Save in this block only marks a write as due; the single write happens at the
        // closing brace.
        if (received) {
            // SetCurrentIndex changes the same record that current refers to, so the next line
            // tests the new index. With 7 steps, a claimed step 6 becomes 7, wraps to 0 and adds a
            // circle. An unclaimed step skips all this and keeps its index for another interval.
            SetCurrentIndex(current.index + 1);
            if (current.index >= StepCount()) {
                SetCurrentIndex(0);
                SetCurrentCircle(SaturatingAdd(current.circle, 1));
            }
            Save();
        }
        SetRewardsReceived(false);
        SetNextRewardTime(SaturatingInt(now));
        Save();
    }
    // Raised after the block has closed, so handlers run with the step already written and their
    // own saves aren't held back by its transaction.
    ChangeState(State::Available);
}

}  // namespace Tavrin::Managers
