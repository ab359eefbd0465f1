#pragma once

#include <string_view>

#include "framework/entities/button.h"
#include "game/ui/kit/incentivized_button.h"

namespace Tavrin::Application::Entities {

class BaseMissionsElement;

// Pops in and pulses while it waits; a press claims the row's mission.
class MissionsElementButtonClaim : public Tavrin::Entities::Button {
  public:
    void OnEnable() override;

  protected:
    void OnPointerClick() override;
    BaseMissionsElement* Element() const;
};

// The skin master's claim: after the claim the popup closes, and in the menu without an unlock
// presentation the game resets so the new glider is worn.
class MissionsElementButtonClaimItem : public MissionsElementButtonClaim {
  protected:
    void OnPointerClick() override;
};

// The claim after a rewarded ad.
class MissionsElementButtonClaimIncentivized : public IncentivizedButton {
  public:
    static constexpr std::string_view kTag = "ad_rewarded_new_mission_glider_skin";

    void Awake() override;
    void OnEnable() override;

  protected:
    virtual void OnRewarded();
    BaseMissionsElement* Element() const;
};

class MissionsElementButtonClaimItemIncentivized : public MissionsElementButtonClaimIncentivized {
  protected:
    void OnRewarded() override;
};

}  // namespace Tavrin::Application::Entities
