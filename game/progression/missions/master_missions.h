#pragma once

#include "engine/data/field_table.h"
#include "game/progression/missions/base_mission.h"

namespace Tavrin::Application::Items {
class GliderSkin;
}

namespace Tavrin::Application::Managers {

// The mission over the cycle's missions: counts those that reach their target, and becomes Ready
// once every one of them is claimed.
class MasterMission : public MissionWithReward {
  public:
    // The config's activeMissionsCount.
    float GetReachValue() const override;
    // Goes ahead only from InProgress and once IsFinishMissionAvailable(): a claimed master is
    // never made claimable again.
    void FinishMission() override;
    // As many active missions Completed as a cycle has.
    virtual bool IsFinishMissionAvailable() const;

  protected:
    void LinkEvents(bool on) override;

  private:
    void OnActiveMissionStateChanged(BaseMission* mission);
};

// Pays 2000 coins.
class CompleteMissionsWithCoinReward : public MasterMission {
  public:
    static constexpr int kCoinsReward = 2000;

    Tavrin::Entities::Node* currencyAnimationParent = nullptr;

    using MasterMission::CompleteMission;
    // The claim button's call: the coins fly from animationParent.
    void CompleteMission(Tavrin::Entities::Node* animationParent);
    void GiveReward() override;
    int GetCoinsReward() const { return kCoinsReward; }

    static const engine::data::FieldTable<CompleteMissionsWithCoinReward>& Fields();
};

// Unlocks and selects the next mission glider.
class CompleteMissionsWithNewSkinReward : public MasterMission {
  public:
    void GiveReward() override;
    // The glider to show: the one given once claimed, else the next to win (null when every
    // mission glider is owned).
    Items::GliderSkin* GetReward() const;

    static const engine::data::FieldTable<CompleteMissionsWithNewSkinReward>& Fields();
};

}  // namespace Tavrin::Application::Managers
