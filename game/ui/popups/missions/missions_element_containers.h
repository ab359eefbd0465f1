#pragma once

#include <string_view>

#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/popups/missions/missions_element.h"

namespace Tavrin::Entities {
class Button;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {
class IncentivizedButton;
}

namespace Tavrin::Application::Entities {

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

}  // namespace Tavrin::Application::Entities
