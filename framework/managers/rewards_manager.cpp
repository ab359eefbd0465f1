#include "framework/managers/rewards_manager.h"

#include <spdlog/spdlog.h>
#include <stdexcept>

#include "engine/data/data.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/core/times.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/resource_text.h"

namespace Tavrin::Managers {
namespace {

using State = RewardsManager::State;

constexpr std::string_view kName = "Tavrin.Managers.RewardsManager";

struct RewardsState {
    RewardsManager::RewardsData data;
    State state = State::None;
    int index = -1;
    int level = 0;
    int circle = 0;
    bool started = false;      // EnsureInitialized has run
    bool initialized = false;  // the application has loaded
};

RewardsState& Current() {
    static RewardsState current;
    return current;
}

int StepCount() {
    return static_cast<int>(Current().data.stepValues.size());
}

// An index left from a longer list of steps is wrapped into the current one.
int WrapIndex(int index) {
    if (index < StepCount()) return index;
    spdlog::warn("Rewards: stored step {} is beyond the {} configured steps; wrapped", index, StepCount());
    return index % StepCount();
}

void ChangeState(State state) {
    Current().state = state;
    if (state == State::Available) Events::RewardStateAvailable.Call();
    if (state == State::Waiting) Events::RewardStateWaiting.Call();
    Events::RewardStateChanged.Call();
}

bool LoadData(std::string_view text, std::string_view source, RewardsManager::RewardsData& into) {
    try {
        engine::data::ReadYaml(text, into, source);
    } catch (const std::exception& e) {
        spdlog::error("Rewards: <b>{}</b> is unreadable: {}", source, e.what());
        return false;
    }
    return true;
}

void OnApplicationLoaded() {
    RewardsState& current = Current();
    current.initialized = true;
    if (StepCount() == 0) return;
    if (RewardsManager::IsPreviousSavesExists()) {
        current.index = StorageManager::GetInt(RewardsManager::latestIndexStorageKey, 0);
        current.circle = StorageManager::GetInt(RewardsManager::latestCircleStorageKey, 0);
        current.level = StorageManager::GetInt(RewardsManager::latestLevelStorageKey, 0);
        // Relaunched before the first step fell due: still no step to show, as on the first launch.
        if (current.index < 0) {
            current.index = -1;
            return;
        }
        current.index = WrapIndex(current.index);
        ChangeState(RewardsManager::IsCurrentStepRewardReceived() ? State::Waiting : State::Available);
        return;
    }
    const RewardsManager::RewardsData& data = current.data;
    RewardsManager::SetCurrentIndex(-1);
    RewardsManager::SetCurrentCircle(0);
    RewardsManager::SetRewardsReceived(true);
    RewardsManager::SetNextRewardTime(Times::NowSeconds() + data.timeDelayWhenFirstLaunch -
                                      data.timeBetweenSteps);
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
    if (!container.rewardsData.isRemote) return;
    if (container.rewardsData.stepValues.empty()) {
        spdlog::error("Rewards: remote parameters without steps are ignored");
        return;
    }
    Current().data = std::move(container.rewardsData);
    if (Current().index >= 0) Current().index = WrapIndex(Current().index);
}

void OnLevelSucceed(int level, int) {
    Current().level = level;
    StorageManager::SetInt(RewardsManager::latestLevelStorageKey, level);
    // Nothing else need save after a level succeeds; without this a quit at the finish forgets it.
    RewardsManager::Save();
}

void OnUpdate() {
    if (Current().initialized) RewardsManager::CheckStep();
}

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::ApplicationLoaded, &OnApplicationLoaded),
                Subscriptions::On(Events::RemoteParametersReceived, &OnRemoteParametersReceived),
                Subscriptions::On(Events::LevelSucceed, &OnLevelSucceed),
                Subscriptions::On(Events::PostReset, &RewardsManager::CheckStep),
                Subscriptions::On(Events::Update, &OnUpdate)});
    return handlers;
}

void ResetManager() {
    Handlers().Unsubscribe();
    Current() = RewardsState{};
}

}  // namespace

const engine::data::FieldTable<RewardsManager::StepValue>& RewardsManager::StepValue::Fields() {
    static const engine::data::FieldTable<StepValue> table{
        {"stepRewardCurrency", &StepValue::stepRewardCurrency}};
    return table;
}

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

void RewardsManager::EnsureInitialized() {
    RewardsState& current = Current();
    if (current.started) return;
    current.started = true;
    ResetRegistry::Register(kName, &ResetManager);
    const std::optional<std::string> text = ResourceText::Read(resourcePath);
    if (!text)
        spdlog::error("Rewards: no configuration at <b>{}</b>; daily rewards stay off", resourcePath);
    else
        LoadData(*text, resourcePath, current.data);
    if (text && current.data.stepValues.empty())
        spdlog::error("Rewards: <b>{}</b> has no steps; daily rewards stay off", resourcePath);
    Handlers().Subscribe();
}

RewardsManager::State RewardsManager::GetState() {
    EnsureInitialized();
    return Current().state;
}

int RewardsManager::GetCurrentIndex() {
    EnsureInitialized();
    return Current().index;
}

int RewardsManager::GetCurrentCircle() {
    EnsureInitialized();
    return Current().circle;
}

const RewardsManager::RewardsData& RewardsManager::GetRewardsData() {
    EnsureInitialized();
    return Current().data;
}

const RewardsManager::StepValue& RewardsManager::GetStepValues(int stepIndex) {
    EnsureInitialized();
    if (stepIndex < 0 || stepIndex >= StepCount())
        throw std::out_of_range("Rewards: no step " + std::to_string(stepIndex) + " among " +
                                std::to_string(StepCount()));
    return Current().data.stepValues[static_cast<std::size_t>(stepIndex)];
}

const RewardsManager::StepValue& RewardsManager::GetCurrentStepValue() {
    return GetStepValues(GetCurrentIndex());
}

int RewardsManager::GetNextStepTime() {
    EnsureInitialized();
    return StorageManager::GetInt(latestTimeStorageKey) + Current().data.timeBetweenSteps;
}

bool RewardsManager::IsAutoShowAvailable() {
    EnsureInitialized();
    return Current().level >= Current().data.levelsCompletesAutoShow;
}

void RewardsManager::ReceiveReward() {
    EnsureInitialized();
    if (Current().state != State::Available)
        throw Exception("Can't receive reward when state of RewardsManager is not State.Available 😓");
    SetRewardsReceived(true);
    ChangeState(State::Waiting);
    Save();
}

void RewardsManager::SetNextRewardTime(int seconds) {
    StorageManager::SetInt(latestTimeStorageKey, seconds);
}

void RewardsManager::SetCurrentIndex(int index) {
    Current().index = index;
    StorageManager::SetInt(latestIndexStorageKey, index);
}

void RewardsManager::SetCurrentCircle(int circle) {
    Current().circle = circle;
    StorageManager::SetInt(latestCircleStorageKey, circle);
}

void RewardsManager::SetRewardsReceived(bool received) {
    StorageManager::SetInt(latestRewardReceivedStorageKey, received ? 1 : 0);
}

void RewardsManager::Save() {
    StorageManager::Save();
}

bool RewardsManager::IsPreviousSavesExists() {
    return StorageManager::GetInt(latestTimeStorageKey) != 0;
}

bool RewardsManager::IsCurrentStepRewardReceived() {
    return StorageManager::GetInt(latestRewardReceivedStorageKey) == 1;
}

void RewardsManager::CheckStep() {
    RewardsState& current = Current();
    if (!current.initialized || StepCount() == 0) return;
    const int now = Times::NowSeconds();
    if (now - StorageManager::GetInt(latestTimeStorageKey) < current.data.timeBetweenSteps) return;
    const bool received = IsCurrentStepRewardReceived();
    if (current.data.shouldResetWhenStepMissed && !received) {
        SetRewardsReceived(false);
        SetCurrentIndex(0);
        SetCurrentCircle(0);
        SetNextRewardTime(now);
        Save();
        ChangeState(State::Available);
        return;
    }
    if (received) {
        SetCurrentIndex(current.index + 1);
        if (current.index >= StepCount()) {
            SetCurrentIndex(0);
            SetCurrentCircle(current.circle + 1);
        }
        Save();
    }
    SetRewardsReceived(false);
    SetNextRewardTime(now);
    Save();
    ChangeState(State::Available);
}

}  // namespace Tavrin::Managers
