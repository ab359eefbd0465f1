#pragma once

#include <string_view>

#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/progression/missions/master_missions.h"
#include "game/progression/missions/mission_state.h"

namespace Tavrin::Application::Entities {

class RendererPreview;

enum class MissionsElementState { None, InProgress, Claim, Complete };

// One row of the missions popup, taken from its pool while the popup shows. It has one container
// per state ("inProgress", "claim", "complete"); only the running one is up, and the row takes
// its size.
class BaseMissionsElement : public Tavrin::Entities::Node, public Tavrin::Entities::IPoolable {
  public:
    static constexpr std::string_view kInProgressContainer = "inProgress";
    static constexpr std::string_view kClaimContainer = "claim";
    static constexpr std::string_view kCompleteContainer = "complete";
    static const Templates::Children<BaseMissionsElement>& ChildTable();

    void Awake() override;
    int GetPoolStartElementsCount() const override { return 5; }
    void Subscribe() override;

    bool IsState(MissionsElementState state) const { return state_ == state; }
    virtual void ChangeState(MissionsElementState state);
    // The row's mission; null for a row that was given none.
    virtual Managers::BaseMission* GetBaseMission() const = 0;
    virtual float GetMissionReachValue();
    virtual float GetMissionCurrentValue();
    virtual float GetMissionPreviousValue();
    virtual Managers::MissionState GetMissionState();
    virtual void FinishMission();
    virtual void CompleteMission() = 0;
    virtual void UpdateMissionPreviousValue();

    virtual void OnActiveMissionStateChanged(Managers::BaseMission* mission);
    virtual void ResetContainers();
    virtual void ResetState();
    virtual void UpdateState();
    virtual void ResetSize();
    virtual MissionsElementState GetActualState();
    virtual void OnRewardReceive() {}

    // Refreshes the running container's progress bars.
    void Refresh();
    MissionsElementState state() const { return state_; }
    Tavrin::Entities::Node* runningContainer() const { return runningContainer_; }

  protected:
    void OnCreate() override;
    void OnDispose() override;
    // The first claim button below the row: where the coins of a claim fly from.
    Tavrin::Entities::Node* ClaimButtonNode() const;

  private:
    Tavrin::Entities::Node* ContainerOf(MissionsElementState state) const;

    Tavrin::Entities::Node* completeContainer_ = nullptr;
    Tavrin::Entities::Node* inProgressContainer_ = nullptr;
    Tavrin::Entities::Node* claimContainer_ = nullptr;
    Tavrin::Entities::Node* runningContainer_ = nullptr;
    MissionsElementState state_ = MissionsElementState::None;
};

// A row over one mission type.
template <class T>
class MissionsElement : public BaseMissionsElement {
  public:
    T* mission = nullptr;
    int value = 0;

    Managers::BaseMission* GetBaseMission() const override { return mission; }
};

template <class T>
class MissionsElementLarge : public MissionsElement<T> {};

// A mission of the day: its text, its coins and its progress.
class MissionsElementMission : public MissionsElement<Managers::MissionWithCoinReward> {
  public:
    void CompleteMission() override;
};

// The master mission when it pays coins.
class MissionsElementCurrency : public MissionsElementLarge<Managers::CompleteMissionsWithCoinReward> {
  public:
    void CompleteMission() override;
};

// The master mission when it gives the next mission glider.
class MissionsElementItem : public MissionsElementLarge<Managers::CompleteMissionsWithNewSkinReward> {
  public:
    void CompleteMission() override;
};

}  // namespace Tavrin::Application::Entities
