#pragma once

#include "framework/core/item_data.h"
#include "framework/templates/children.h"
#include "game/progression/items/simple_item.h"
#include "game/progression/items/skins.h"
#include "game/ui/screens/screens.h"

namespace Tavrin::Entities {
class Button;
class Node;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {
class RendererPreview;
}

namespace Tavrin::Application::Screens {

// The full-screen presentation of a skin just unlocked, shown straight from the unlock (not
// through the UI machine) until the player taps to continue.
//
// Template children: "foreground" (the flash), "decorationLights1", "decorationLights2",
// "decorationStar", "preview", "textContinue", "claim" (the button over the whole screen).
class BaseUnlockScreen : public Screen {
  public:
    static const Templates::Children<BaseUnlockScreen>& ChildTable();
    void Awake() override;
    void Subscribe() override;

    virtual void OnReset();
    virtual void OnItemUnlocked(ItemData data);
    // The unlocked item is of this screen's skin kind.
    virtual bool IsItemConditionPassed() = 0;
    // A claim in the menu resets the game rather than just hiding.
    virtual bool IsResetWhenMenuNeeded() { return false; }
    virtual bool IsPresentationEnabled();
    virtual void OnClaimButtonPressed();

    Items::SimpleItem* item = nullptr;
    bool isHideWhenResetNeeded = false;

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;
    // Hands the preview its renderer for `item`.
    virtual void SetPreview() = 0;

    Entities::RendererPreview* preview = nullptr;
    Tavrin::Entities::Node* foreground = nullptr;
    Tavrin::Entities::Node* decorationLights1 = nullptr;
    Tavrin::Entities::Node* decorationLights2 = nullptr;
    Tavrin::Entities::Node* decorationStar = nullptr;
    Tavrin::Entities::Text* textContinue = nullptr;
    Tavrin::Entities::Button* claimButton = nullptr;

  private:
    bool claimRaised_ = false;
};

template <class T>
class Unlock : public BaseUnlockScreen {
  public:
    bool IsItemConditionPassed() override { return dynamic_cast<T*>(item) != nullptr; }

  protected:
    void SetPreview() override;
};

class UnlockGliderScreen : public Unlock<Items::GliderSkin> {
  public:
    bool IsResetWhenMenuNeeded() override { return true; }
};
class UnlockJetpackScreen : public Unlock<Items::JetPackSkin> {};
class UnlockParachuteScreen : public Unlock<Items::ParachuteSkin> {};

}  // namespace Tavrin::Application::Screens
