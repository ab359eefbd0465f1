#pragma once

#include "framework/templates/children.h"

#include <glm/vec3.hpp>
#include <string_view>

#include "game/ui/popups/popups.h"

namespace Tavrin::Application::Managers {
class BaseMission;
}

namespace Tavrin::Application::Entities {
class IncentivizedButton;
}

namespace Tavrin::Application::Popups {

// The day's missions: a large row for the master mission and one row per mission, a rewarded
// button that replaces the set, and the time left until the next set. It cannot be closed while
// a mission waits to be claimed, unless the master mission is ready.
//
// Template children, below "foreground": "rows" (where the column of rows starts: its top edge),
// "nextMissions" (the rewarded button) and "counter".
class Missions : public ButtonsPopup {
  public:
    static const Templates::Children<Missions>& ChildTable();
    static constexpr std::string_view kResetMissionsTag = "ad_rewarded_reset_missions";
    static constexpr float kRowSpacing = 24.f;
    static constexpr float kDelayedCloseTime = 3.f;
    // The rows' names below the foreground, which the autoplay's taps find them by.
    static constexpr std::string_view kMasterRow = "master";
    static constexpr std::string_view kMissionRowPrefix = "mission";

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

    virtual void OnActiveMissionsListReset();
    virtual void OnActiveMissionStateChanged(Managers::BaseMission* mission);
    virtual void CreateElements();
    virtual void ClearElements();
    virtual void ManageAutoShow();
    virtual bool IsDelayCloseable();

    void UpdateButtons() override;
    float GetCloseButtonShowDelay() override;
    glm::vec3 GetAnimationPosition() override;
    bool IsCloseable() override;
    // No develop reset on this popup.
    void OnResetButtonPressed() override {}

    // Stacks the rows down from the top of "rows", each at its current height.
    void LayOutRows();

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;

  private:
    Entities::IncentivizedButton* nextMissionsButton_ = nullptr;
    Tavrin::Entities::Node* rows_ = nullptr;
    bool subscribed_ = false;
};

}  // namespace Tavrin::Application::Popups
