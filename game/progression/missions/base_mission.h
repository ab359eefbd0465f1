#pragma once

#include <string>
#include <type_traits>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "framework/core/event.h"
#include "game/progression/missions/mission_state.h"

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Application::Managers {

// A daily task: counts one kind of game event towards a target while it is part of the current
// cycle, and pays its reward when the player claims it. The state and the value live in the
// preference store under the mission's class name; the asset holds the authored text.
class BaseMission : public DataAsset {
  public:
    // Authored text of the mission's row.
    std::string description;

    // Reads state and value from the store (defaults None and 0); a mission of the current cycle
    // starts listening again.
    virtual void Load();
    // Writes state and value without flushing.
    virtual void Save();

    // Joins the cycle: InProgress, listening, saved, ActiveMissionStateChanged.
    virtual void ActivateMission();
    // Target reached (or skipped): Ready, saved, ActiveMissionStateChanged.
    virtual void FinishMission();
    // Claimed: Completed, saved, ActiveMissionStateChanged. The reward layers pay first.
    virtual void CompleteMission();
    // Leaves the cycle: values 0, None, silent; nothing saved (the manager saves afterwards).
    virtual void ResetMission();
    // Adds to the value while InProgress; reaching the target clamps it there and finishes the
    // mission. Saved without flushing. In any other state nothing happens.
    virtual void UpdateValue(float valueToAdd);

    // The target value.
    virtual float GetReachValue() const = 0;
    virtual bool IsPreviousValueAutoUpdateAvailable() const { return true; }
    virtual bool IsAutoCompleteAvailable() const { return false; }

    // Starts or stops the mission's handlers: the reset, and what the mission counts. Each runs
    // once however often it is asked, so a mission never counts an event twice.
    void Subscribe();
    void Unsubscribe();
    bool IsSubscribed() const { return subscribed_; }

    bool IsMissionActivated() const { return missionState_ != MissionState::None; }
    MissionState GetMissionState() const { return missionState_; }
    const std::string& GetDescription() const { return description; }
    float GetCurrentValue() const { return currentValue_; }
    // The value the row's progress bar animates from.
    float GetPreviousValue() const { return previousValue_; }
    // current / target in [0, 1] for a reachable target; a target of 0 or less reads as done
    // once the mission is Ready or Completed, else as not started.
    float GetProgress() const;
    bool IsMissionCompleted() const { return missionState_ == MissionState::Completed; }
    bool IsMissionReady() const { return missionState_ == MissionState::Ready; }
    // The row calls it after its animation.
    void UpdatePreviousValue() { previousValue_ = currentValue_; }
    void ResetValue() { currentValue_ = previousValue_ = 0; }
    // None and silent.
    void ResetState();

    // "<full class name>_state" and "_value", e.g. "Tavrin.Application.Managers.CollectCoins_state".
    const std::string& currentStateKey() const;
    const std::string& currentValueKey() const;

  protected:
    BaseMission() = default;

    // Adds (on) or removes the handlers of what the mission counts; the base has none.
    virtual void LinkEvents(bool on) { (void)on; }
    void SetMissionState(MissionState state) { missionState_ = state; }
    void OnReset();

    // Adds or removes one handler.
    template <class... Args>
    static void Link(Event<Args...>& event, std::type_identity_t<Handler<Args...>> handler, bool on) {
        if (on)
            event += handler;
        else
            event -= handler;
    }

  private:
    void RaiseStateChanged();

    MissionState missionState_ = MissionState::None;
    float currentValue_ = 0;
    float previousValue_ = 0;
    bool subscribed_ = false;
    mutable std::string stateKey_;
    mutable std::string valueKey_;
};

// A mission that pays something when claimed.
class MissionWithReward : public BaseMission {
  public:
    // Pays, then Completed; only a Ready mission, so a reward is never paid twice.
    void CompleteMission() override;
    virtual void GiveReward() = 0;
};

// A mission that pays coins, flying from the node the claim came from.
class MissionWithCoinReward : public MissionWithReward {
  public:
    // Where the coins fly from; null pays them without a flight.
    Tavrin::Entities::Node* currencyAnimationParent = nullptr;

    using MissionWithReward::CompleteMission;
    // The claim button's call: the coins fly from currencyAnimationParent.
    void CompleteMission(Tavrin::Entities::Node* animationParent);
    void GiveReward() override;
    virtual int GetCoinsReward() const = 0;
};

// Coins for a claim: flying from `from` to the balance, or straight onto it without a node.
void PayMissionCoins(int coins, Tavrin::Entities::Node* from);

// The mission kind every counting type is: an authored target and coin reward.
class CoinsRewardMissionWithConstantValues : public MissionWithCoinReward {
  public:
    int coinReward = 0;
    float reachValue = 0;

    int GetCoinsReward() const override { return coinReward; }
    float GetReachValue() const override { return reachValue; }
};

}  // namespace Tavrin::Application::Managers
