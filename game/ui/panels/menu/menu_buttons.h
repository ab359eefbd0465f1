#pragma once

#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"

namespace Tavrin::Entities {
class Button;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Panels {

// The menu's way to the store, the missions and the daily rewards; the store and holder buttons
// slide in from the right.
class MenuButtons : public Panel {
  public:
    static const Templates::Children<MenuButtons>& ChildTable();
    static constexpr float kSlide = 200.f;

    void Awake() override;
    virtual void OnStoreButtonPressed();
    virtual void OnDailyRewardButtonPressed();
    virtual void OnMissionsButtonPressed();

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    Tavrin::Entities::Button* buttonStore_ = nullptr;
    Tavrin::Entities::Button* buttonMissions_ = nullptr;
    Tavrin::Entities::Button* buttonDailyRewards_ = nullptr;
    Tavrin::Entities::Button* buttonHolder_ = nullptr;
};

// Opens the settings. On the finish screen it stands in for the keys while a chest can be opened,
// and stays untappable while a skin unlock waits.
class SettingsButton : public Panel {
  public:
    static const Templates::Children<SettingsButton>& ChildTable();
    static constexpr float kInteractionDelay = 0.1f;

    void Awake() override;
    bool IsShowAvailable() override;
    std::vector<Attributes::StateMethod> UIStateMethods() override;
    void OnStateChanging(std::string_view screen, std::string_view popup) override;
    void OnStateUpdated(std::string_view screen, std::string_view popup) override;

    virtual void OnSettingsButtonPressed();
    void UIStateFinishEnter();

  protected:
    void OnFinishShowing() override;

  private:
    void UpdateInteraction();
    void UpdateInteractionLater();

    Tavrin::Entities::Button* settingsButton_ = nullptr;
};

}  // namespace Tavrin::Application::Panels
