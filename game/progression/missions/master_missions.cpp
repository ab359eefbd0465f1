/*
 * Lets one mission follow the others through ActiveMissionStateChanged. A mission that turns Ready
 * adds 1 to the value, and one that is claimed makes the master check whether it can finish. With
 * three missions the value reaches 3 at the third Ready, but FinishMission holds back until three
 * are Completed. The two concrete classes differ in the reward they give.
 */
#include "game/progression/missions/master_missions.h"

#include "game/progression/items/items_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "game/progression_events.h"

namespace Tavrin::Application::Managers {

namespace {
template <class T>
const engine::data::FieldTable<T>& MasterFields() {
    static const engine::data::FieldTable<T> table{{"description", &BaseMission::description}};
    return table;
}
}  // namespace

float MasterMission::GetReachValue() const {
    return static_cast<float>(MissionsManager::GetMissionsConfig().activeMissionsCount);
}

void MasterMission::FinishMission() {
    // UpdateValue calls this as soon as the value hits the target, which can be before the claims,
    // so both conditions are tested here.
    if (GetMissionState() != MissionState::InProgress || !IsFinishMissionAvailable()) return;
    MissionWithReward::FinishMission();
}

bool MasterMission::IsFinishMissionAvailable() const {
    return static_cast<int>(MissionsManager::GetActiveCompletedMissions().size()) >=
           MissionsManager::GetMissionsConfig().activeMissionsCount;
}

void MasterMission::LinkEvents(bool on) {
    Link(ProgressionEvents::ActiveMissionStateChanged,
         Bind<&MasterMission::OnActiveMissionStateChanged>(this), on);
}

void MasterMission::OnActiveMissionStateChanged(BaseMission* mission) {
    // The master raises the same event for its own changes, which must not count.
    if (mission == this) return;
    if (mission->IsMissionCompleted())
        FinishMission();
    else if (mission->IsMissionReady())
        UpdateValue(1);
}

void CompleteMissionsWithCoinReward::CompleteMission(Tavrin::Entities::Node* animationParent) {
    currencyAnimationParent = animationParent;
    MasterMission::CompleteMission();
}

void CompleteMissionsWithCoinReward::GiveReward() {
    PayMissionCoins(kCoinsReward, currencyAnimationParent);
}

const engine::data::FieldTable<CompleteMissionsWithCoinReward>& CompleteMissionsWithCoinReward::Fields() {
    return MasterFields<CompleteMissionsWithCoinReward>();
}

void CompleteMissionsWithNewSkinReward::GiveReward() {
    ItemsManager::UnlockNextMissionGlider();
}

Items::GliderSkin* CompleteMissionsWithNewSkinReward::GetReward() const {
    // Once claimed, the next glider is no longer the one that was given, so the previous one is
    // asked for.
    if (IsMissionCompleted()) return &ItemsManager::GetPreviousMissionGlider();
    return ItemsManager::GetNextMissionGlider();
}

const engine::data::FieldTable<CompleteMissionsWithNewSkinReward>&
CompleteMissionsWithNewSkinReward::Fields() {
    return MasterFields<CompleteMissionsWithNewSkinReward>();
}

}  // namespace Tavrin::Application::Managers
