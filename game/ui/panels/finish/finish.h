#pragma once

#include "framework/templates/children.h"

#include "game/ui/screens/panel.h"

namespace Tavrin::Entities {
class Button;
class Node;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {
class RendererPreview;
}

namespace Tavrin::Application::Panels {

// The finish panel's timeline (place, unlock bars) and its four buttons: the rewarded extra coins,
// the chest room, collect and cancel. Collect and cancel pay the level's coins and start the
// curtain; the first press of any of them locks all four, so the level pays once.
class Finish : public Panel {
  public:
    static const Templates::Children<Finish>& ChildTable();
    static constexpr float kRewardedExtraCoins = 500.f;
    static constexpr const char* kRewardedTag = "ad_rewarded_extra_coins";
    static constexpr const char* kInterstitialTag = "ad_interstitial_level_finished";

    void Awake() override;
    void Subscribe() override;

    virtual void OnUnlockPopupStartShowing() { PauseUnlockAnimations(); }
    virtual void OnUnlockPopupFinishHiding() { ResumeUnlockAnimations(); }
    virtual void OnUnlockScreenStartShowing() { PauseUnlockAnimations(); }
    virtual void OnUnlockScreenFinishShowing() { PauseUnlockAnimations(); }
    virtual void OnUnlockScreenFinishHiding() { ResumeUnlockAnimations(); }
    virtual void PauseUnlockAnimations();
    virtual void ResumeUnlockAnimations();
    // Seconds the timeline waits before it starts.
    virtual float GetElementsAnimationDelay() { return 0.f; }
    virtual void ShowCurrencyButton(float delay);
    virtual void ShowChestButton(float delay);
    virtual void ShowCollectButton(float delay);
    virtual void ShowCancelButton(float delay);
    virtual void HideButtons();
    virtual void Close();
    virtual void CollectCurrency();
    virtual void OnCollectButtonPressed();
    virtual void OnCancelButtonPressed();
    virtual void OnCurrencyButtonPressed();
    // The rewarded video was watched: 500 more, the level's coins, then the curtain.
    virtual void PayRewarded();
    virtual void OnChestButtonPressed() = 0;

    Tavrin::Entities::Button* currencyButton() const { return currencyButton_; }
    Tavrin::Entities::Button* chestButton() const { return chestButton_; }
    Tavrin::Entities::Button* collectButton() const { return collectButton_; }
    Tavrin::Entities::Button* cancelButton() const { return cancelButton_; }
    Entities::RendererPreview* chestButtonPreview() const { return chestButtonPreview_; }

  protected:
    void OnStartShowing() override;
    // The first press takes the buttons; false when another press came first.
    bool TakePress();
    void ReleasePress();

  private:
    void SetSpeedBelow(float speed);
    template <class F>
    void ForEachUnlockElement(F&& fn);

    // The chest's top on the chest button, drawn while the button shows.
    Entities::RendererPreview* chestButtonPreview_ = nullptr;
    Tavrin::Entities::Text* textPosition_ = nullptr;
    Tavrin::Entities::Text* textPositionPrefix_ = nullptr;
    Tavrin::Entities::Button* currencyButton_ = nullptr;
    Tavrin::Entities::Button* chestButton_ = nullptr;
    Tavrin::Entities::Button* collectButton_ = nullptr;
    Tavrin::Entities::Button* cancelButton_ = nullptr;
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* containerPosition_ = nullptr;
    Tavrin::Entities::Node* containerUnlockGlider_ = nullptr;
    Tavrin::Entities::Node* containerUnlockJetpack_ = nullptr;
    bool pressed_ = false;
};

// The buttons wait for a pending skin-unlock offer to close before they come.
class FinishButtons : public Finish {
  public:
    // Held back for a pending unlock offer, else the chest alone when it can be opened, else the
    // regular buttons.
    virtual void UpdateButtons(bool isDelayNeeded);
    virtual void ShowRegularButtons(bool isDelayNeeded) = 0;
    virtual float GetChestButtonDelay(bool isDelayNeeded) = 0;
    // The chest room opens; a second later the regular buttons come behind it.
    void OnChestButtonPressed() override;
    void OnUnlockPopupFinishHiding() override;
    void OnUnlockScreenFinishHiding() override;

  protected:
    void OnFinishShowing() override;

    bool isUpdateButtonsNeeded = false;
};

// The panel of a won level.
class Succeed : public FinishButtons {
  public:
    float GetElementsAnimationDelay() override { return 1.5f; }
    bool IsShowAvailable() override;
    void ShowRegularButtons(bool isDelayNeeded) override;
    float GetChestButtonDelay(bool isDelayNeeded) override;
};

// The panel of a lost level: never the plain collect, always the rewarded offer with cancel.
class Fail : public FinishButtons {
  public:
    bool IsShowAvailable() override;
    void ShowRegularButtons(bool isDelayNeeded) override;
    float GetChestButtonDelay(bool isDelayNeeded) override;
};

// The coins of the level and the multiplier; coin flights of the finish go to its animation point.
class Reward : public Panel {
  public:
    static const Templates::Children<Reward>& ChildTable();
    // The point the finish panels' coins fly to; null until a reward panel wakes.
    static inline Tavrin::Entities::Node* currencyAnimationNode = nullptr;

    void Awake() override;
    void Subscribe() override;
    void OnDestroy() override;

  protected:
    void OnStartShowing() override;

  private:
    void PauseContainer();
    void ResumeContainer();

    Tavrin::Entities::Text* textCurrency_ = nullptr;
    Tavrin::Entities::Text* textMultiplier_ = nullptr;
    Tavrin::Entities::Node* container_ = nullptr;
    // Where the coins fly to; the panel itself when the template has none.
    Tavrin::Entities::Node* coinsTarget_ = nullptr;
    Tavrin::Entities::Node* separator_ = nullptr;
};

}  // namespace Tavrin::Application::Panels
