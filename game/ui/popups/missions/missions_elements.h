#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "framework/entities/button.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/progression/missions/master_missions.h"
#include "game/progression/missions/mission_state.h"
#include "game/ui/kit/countdown_text.h"
#include "game/ui/kit/incentivized_button.h"

namespace Tavrin::Entities {
class Text;
}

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

// ---- Containers ------------------------------------------------------------------------------

// One state's look of a row.
class BaseMissionsElementContainer : public Tavrin::Entities::Node {
  public:
    // Replays every progress bar below.
    virtual void Refresh();
};

// A row's container: decoration lights that turn and glow, and the row it belongs to.
class MissionsElementContainer : public BaseMissionsElementContainer {
  public:
    static const Templates::Children<MissionsElementContainer>& ChildTable();
    static constexpr float kLightsTurn = 50.f;  // degrees a second

    void Awake() override;
    void OnEnable() override;
    BaseMissionsElement* element() const { return element_; }

  protected:
    virtual void Fill() {}

  private:
    void Glow(Tavrin::Entities::Node& lights, float turn, float from, float to);

    Tavrin::Entities::Node* decorationLights1_ = nullptr;
    Tavrin::Entities::Node* decorationLights2_ = nullptr;
    BaseMissionsElement* element_ = nullptr;
};

// A mission's description and coin reward.
class MissionsElementContainerMission : public MissionsElementContainer {
  public:
    static const Templates::Children<MissionsElementContainerMission>& ChildTable();
    void Awake() override;

  protected:
    void Fill() override;
    Managers::MissionWithCoinReward* Mission() const;

  private:
    Tavrin::Entities::Text* textDescription_ = nullptr;
    Tavrin::Entities::Text* textReward_ = nullptr;
};

// A mission under way: a rewarded skip while the target is not reached, and in develop mode a
// button that finishes it.
class MissionsElementContainerMissionInProgress : public MissionsElementContainerMission {
  public:
    static const Templates::Children<MissionsElementContainerMissionInProgress>& ChildTable();
    static constexpr std::string_view kSkipTag = "ad_rewarded_skip_mission";

    void Awake() override;
    virtual void OnSkipSucceeded();
    virtual void OnCompleteButtonPressed();

  protected:
    void Fill() override;

  private:
    Tavrin::Entities::Button* buttonComplete_ = nullptr;
    IncentivizedButton* buttonSkip_ = nullptr;
};

// The coin master's reward.
class MissionsElementContainerCurrency : public MissionsElementContainer {
  public:
    static const Templates::Children<MissionsElementContainerCurrency>& ChildTable();
    void Awake() override;

  protected:
    void Fill() override;

  private:
    Tavrin::Entities::Text* textReward_ = nullptr;
};

// The skin master's reward glider, turning in a preview.
class MissionsElementContainerItem : public MissionsElementContainer {
  public:
    static const Templates::Children<MissionsElementContainerItem>& ChildTable();
    void Awake() override;

  protected:
    void Fill() override;

  private:
    RendererPreview* preview_ = nullptr;
};

// ---- Buttons ---------------------------------------------------------------------------------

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

// ---- Progress and counter --------------------------------------------------------------------

// A row's bar: shows the progress last seen, and a second later runs up to the progress now. Each
// progress runs once: the mission remembers it as seen as soon as the run starts.
class MissionsProgress : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<MissionsProgress>& ChildTable();
    static constexpr float kRunDelay = 1.f;
    static constexpr float kRunTime = 1.f;

    void Awake() override;
    void OnEnable() override;
    virtual void Refresh();

  private:
    void Show(float value, float reach);

    Tavrin::Entities::Node* progressBackground_ = nullptr;
    Tavrin::Entities::Node* progressForeground_ = nullptr;
    Tavrin::Entities::Text* textProgress_ = nullptr;
    BaseMissionsElement* element_ = nullptr;
    float fullWidth_ = 0.f;
};

// The time left until the next missions, once the game has started.
class MissionsCounter : public Kit::CountdownText {
  protected:
    std::optional<std::int64_t> Target() const override;
};

// The missions popup's classes for the templates.
void RegisterMissionsTypes();

}  // namespace Tavrin::Application::Entities
