/*
 * Runs a mission through None, InProgress, Ready and Completed and keeps its state and value in
 * the preference store. Events reach UpdateValue through the handlers that Subscribe links;
 * reaching the target calls FinishMission, and a claim calls CompleteMission, which the reward
 * layer overrides to give the reward. These steps save and then raise ActiveMissionStateChanged,
 * which is how other missions learn of them. ResetMission leaves saving to its caller, and Load
 * restores the subscriptions along with the state.
 */
#include "game/progression/missions/base_mission.h"

#include <algorithm>

#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression_events.h"

namespace Tavrin::Application::Managers {

using Tavrin::Managers::StorageManager;

void BaseMission::Load() {
    missionState_ = static_cast<MissionState>(StorageManager::GetInt(currentStateKey(), 0));
    currentValue_ = previousValue_ = StorageManager::GetFloat(currentValueKey(), 0.f);
    // Ready and Completed missions listen again too; UpdateValue ignores their events, but OnReset
    // still moves the previous value.
    if (missionState_ != MissionState::None) Subscribe();
}

void BaseMission::Save() {
    StorageManager::SetInt(currentStateKey(), static_cast<int>(missionState_));
    StorageManager::SetFloat(currentValueKey(), currentValue_);
}

void BaseMission::ActivateMission() {
    missionState_ = MissionState::InProgress;
    Subscribe();
    Save();
    RaiseStateChanged();
}

void BaseMission::FinishMission() {
    missionState_ = MissionState::Ready;
    // Ready is set before this because MissionWithReward::CompleteMission returns at once from any
    // other state.
    if (IsAutoCompleteAvailable())
        CompleteMission();
    else
        Save();
    RaiseStateChanged();
}

void BaseMission::CompleteMission() {
    missionState_ = MissionState::Completed;
    Save();
    RaiseStateChanged();
}

void BaseMission::ResetMission() {
    ResetValue();
    ResetState();
}

void BaseMission::UpdateValue(float valueToAdd) {
    if (missionState_ != MissionState::InProgress) return;
    currentValue_ += valueToAdd;
    if (currentValue_ >= GetReachValue()) {
        // With a target of 20 and a value of 18, adding 5 stores 20, not 23.
        currentValue_ = GetReachValue();
        FinishMission();
    }
    // Needed even after FinishMission, which an override may leave without saving, as the master
    // mission does until the others are claimed.
    Save();
}

void BaseMission::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    Link(Tavrin::Events::Reset, Bind<&BaseMission::OnReset>(this), true);
    LinkEvents(true);
}

void BaseMission::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    Link(Tavrin::Events::Reset, Bind<&BaseMission::OnReset>(this), false);
    LinkEvents(false);
}

float BaseMission::GetProgress() const {
    const float target = GetReachValue();
    if (target <= 0) return IsMissionReady() || IsMissionCompleted() ? 1.f : 0.f;
    return currentValue_ / target;
}

void BaseMission::ResetState() {
    missionState_ = MissionState::None;
    Unsubscribe();
}

namespace {
// The class name the asset's class was registered under, which is the one its file names.
const std::string& TypeNameOf(const BaseMission& mission) {
    // typeid of a reference to a polymorphic object gives the concrete class, so each mission
    // class gets keys of its own.
    const DataAssets::Registration* registration = DataAssets::Find(typeid(mission));
    if (!registration) throw Exception("A mission of an unregistered class has no storage key.");
    return registration->typeName;
}
}  // namespace

const std::string& BaseMission::currentStateKey() const {
    // Built on first use: in the base constructor typeid would still name the base class.
    if (stateKey_.empty()) stateKey_ = TypeNameOf(*this) + "_state";
    return stateKey_;
}

const std::string& BaseMission::currentValueKey() const {
    if (valueKey_.empty()) valueKey_ = TypeNameOf(*this) + "_value";
    return valueKey_;
}

void BaseMission::OnReset() {
    if (IsPreviousValueAutoUpdateAvailable()) previousValue_ = currentValue_;
}

void BaseMission::RaiseStateChanged() {
    ProgressionEvents::ActiveMissionStateChanged.Call(this);
}

void MissionWithReward::CompleteMission() {
    if (!IsMissionReady()) return;
    // The claim is stored before the reward flushes the store (a coin payment does), so a kill in
    // between cannot leave a paid mission ready to be claimed again. In memory it stays Ready until
    // the reward is given.
    SetMissionState(MissionState::Completed);
    Save();
    SetMissionState(MissionState::Ready);
    GiveReward();
    // The qualified call skips the virtual dispatch that would lead back here.
    BaseMission::CompleteMission();
    // A reward that does not flush by itself (a skin) is kept as well.
    Tavrin::Managers::StorageManager::Save();
}

void MissionWithCoinReward::CompleteMission(Tavrin::Entities::Node* animationParent) {
    // Kept in a member because GiveReward takes no argument.
    currencyAnimationParent = animationParent;
    MissionWithReward::CompleteMission();
}

void MissionWithCoinReward::GiveReward() {
    PayMissionCoins(GetCoinsReward(), currencyAnimationParent);
}

void PayMissionCoins(int coins, Tavrin::Entities::Node* from) {
    if (from)
        CurrencyManager::AddWithAnimation(coins, *from);
    else
        CurrencyManager::Add(coins);
}

}  // namespace Tavrin::Application::Managers
