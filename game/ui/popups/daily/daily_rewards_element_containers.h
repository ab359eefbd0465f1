/*
 * Declares the looks a daily cell can show. The base holds what they share: two lights, the day
 * text and a pointer to the cell, whose index and value say what to display. Subclasses add coins
 * or a glider through the Show hook.
 */
#pragma once

#include <string>

#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/popups/daily/daily_rewards_element.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class RendererPreview;

// One look of a cell; its lights turn and breathe while it shows.
class DailyRewardsElementContainer : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<DailyRewardsElementContainer>& ChildTable();
    // A full turn takes 360 / 50 = 7.2 seconds.
    static constexpr float kLightsTurn = 50.f;  // degrees a second
    static constexpr float kLightsFade = 0.7f;
    static constexpr float kLightsFadeTime = 1.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    DailyRewardsElement* element() const { return element_; }

  protected:
    // Empty rather than pure, so a look with nothing of its own to fill in can use the base class
    // as it is.
    virtual void Show() {}

    Tavrin::Entities::Node* decorationLights1_ = nullptr;
    Tavrin::Entities::Node* decorationLights2_ = nullptr;
    Tavrin::Entities::Text* textDay_ = nullptr;
    DailyRewardsElement* element_ = nullptr;
};

class DailyRewardsElementContainerCurrency : public DailyRewardsElementContainer {
  public:
    // A static hides the base's table instead of overriding it. The coming and current looks below
    // declare none, so naming theirs finds this one.
    static const Templates::Children<DailyRewardsElementContainerCurrency>& ChildTable();
    static constexpr const char* currencyIconsFileNamesPattern = "daily.reward.currency.{0}.{1}";
    // The sprite the pattern names, from the interface's atlas.
    static std::string IconPath(int kind, int index);

    void Awake() override;

  protected:
    void Show() override;
    // Virtual so that a look can change its sprite without its own Show.
    virtual int IconKind() const { return 0; }

    Tavrin::Entities::Node* icon_ = nullptr;
    Tavrin::Entities::Text* textCurrency_ = nullptr;
};

class DailyRewardsElementContainerCurrencyComing : public DailyRewardsElementContainerCurrency {
  protected:
    int IconKind() const override { return 1; }
};
class DailyRewardsElementContainerCurrencyCurrent : public DailyRewardsElementContainerCurrency {
  protected:
    int IconKind() const override { return 1; }
};

// The glider of the cell, live in its preview.
class DailyRewardsElementContainerItem : public DailyRewardsElementContainer {
  public:
    static const Templates::Children<DailyRewardsElementContainerItem>& ChildTable();
    void Awake() override;
    RendererPreview* preview() const { return preview_; }

  protected:
    void Show() override;

  private:
    RendererPreview* preview_ = nullptr;
    // Item indices start at 0, so -1 matches no glider.
    int shownValue_ = -1;
};

}  // namespace Tavrin::Application::Entities
