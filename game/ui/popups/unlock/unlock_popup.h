#pragma once

#include "framework/templates/children.h"

#include <string>

#include "game/progression/items/skin_unlock_manager.h"
#include "game/progression/items/skins.h"
#include "game/ui/popups/popups.h"

namespace Tavrin::Entities {
class Button;
}

namespace Tavrin::Application::Entities {
class IncentivizedButton;
class RendererPreview;
}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Popups {

// The offer of a complete unlock target: take it for free (once per game), by a rewarded video,
// or decline it. Raises the unlock popup events the finish panels wait on.
//
// Template children under "foreground": "decoration1", "decoration2", "preview" (the skin's 3D
// view), "incentivized", "cancel", "free".
class BaseUnlock : public BasePopup {
  public:
    static const Templates::Children<BaseUnlock>& ChildTable();
    void Awake() override;

    virtual void Close();
    virtual void OnCancelButtonPressed();
    virtual void OnFreeButtonPressed();
    virtual std::string GetIncentivizedTag() = 0;
    virtual void RejectItem() = 0;
    virtual void UnlockItem() = 0;
    // The popup may offer the free unlock at all.
    virtual bool IsFreeSkinUnlockAvailable() { return true; }
    // Back on an offer declines it, as cancel does: closing it without an answer would leave the
    // target waiting and whatever waits on the offer (the finish panel's buttons) with it.
    bool OnBackPressed() override;

    Tavrin::Entities::Button* freeButton() const { return freeButton_; }
    Tavrin::Entities::Button* cancelButton() const { return cancelButton_; }
    Entities::IncentivizedButton* incentivizedButton() const { return incentivizedButton_; }

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;
    virtual void RenderPreview() = 0;

    Tavrin::Entities::Node* decoration1 = nullptr;
    Tavrin::Entities::Node* decoration2 = nullptr;
    Entities::RendererPreview* preview = nullptr;

  private:
    // One press per showing: a second tap must not unlock or reject the next target.
    bool TakePress();
    void OnRewarded();

    Entities::IncentivizedButton* incentivizedButton_ = nullptr;
    Tavrin::Entities::Button* cancelButton_ = nullptr;
    Tavrin::Entities::Button* freeButton_ = nullptr;
    bool pressed_ = false;
};

template <class T>
class Unlock : public BaseUnlock {
    using Manager = Managers::SkinUnlockManager<T>;

  public:
    std::string GetIncentivizedTag() override { return Manager::GetGroup().unlockIncentivizedTag; }
    void RejectItem() override { Manager::RejectCurrentUnlocked(); }
    void UnlockItem() override { Manager::UnlockCurrentUnlocked(); }

  protected:
    void RenderPreview() override;
};

class UnlockGlider : public Unlock<Items::GliderSkin> {
  public:
    bool IsShowAvailable() override;
};

class UnlockJetpack : public Unlock<Items::JetPackSkin> {
  public:
    bool IsShowAvailable() override;
};

// Offered in the menu before a level; never for free. On a level that starts on the parachute
// the offer ends in the reset rather than back in the menu.
class UnlockParachute : public Unlock<Items::ParachuteSkin> {
  public:
    bool IsShowAvailable() override;
    bool IsFreeSkinUnlockAvailable() override { return false; }
    void Close() override;
};

}  // namespace Tavrin::Application::Popups
