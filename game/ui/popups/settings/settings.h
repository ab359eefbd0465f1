#pragma once

#include "framework/templates/children.h"

#include <string_view>

#include "game/ui/popups/popups.h"

namespace Tavrin::Entities {
class Button;
class Node;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Popups {

// The sound, music and vibration switches, and in release builds the way back to the privacy
// consent. Which rows show is decided on every show: the device or the settings may have changed.
//
// Template children under "foreground": the rows "sound", "music", "haptic", "develop", "privacy"
// (with its button "privacy/button") and "restore" (with "restore/button"), "separatorMiddle",
// "separatorBottom", the haptic row's caption "haptic/label", and "close"; the popup's "background"
// is a button that closes it too.
class Settings : public Popup {
  public:
    static const Templates::Children<Settings>& ChildTable();
    static constexpr std::string_view hapticTextIOS = "HAPTIC";
    static constexpr std::string_view hapticTextAndroid = "VIBRO";

    void Awake() override;
    void Subscribe() override;

    virtual void OnEditorVibrationSettingsChanged();
    virtual void OnPrivacyButtonPressed();
    virtual void OnRestoreButtonPressed();
    virtual void OnCloseButtonClicked();
    virtual void UpdateView();
    virtual void UpdatePrivacy();
    virtual void UpdateRestore();
    virtual void UpdateSeparator();
    virtual void UpdateHaptic();
    virtual void UpdateDevelop();
    virtual void UpdateHapticText();

  protected:
    void OnStartShowing() override;

  private:
    static void SetActive(Tavrin::Entities::Node& node, bool active);

    Tavrin::Entities::Node* sound_ = nullptr;
    Tavrin::Entities::Node* music_ = nullptr;
    Tavrin::Entities::Node* haptic_ = nullptr;
    Tavrin::Entities::Node* develop_ = nullptr;
    Tavrin::Entities::Node* privacy_ = nullptr;
    Tavrin::Entities::Node* restore_ = nullptr;
    Tavrin::Entities::Node* separatorMiddle_ = nullptr;
    Tavrin::Entities::Node* separatorBottom_ = nullptr;
    Tavrin::Entities::Text* hapticText_ = nullptr;
    Tavrin::Entities::Button* privacyButton_ = nullptr;
    Tavrin::Entities::Button* restoreButton_ = nullptr;
    Tavrin::Entities::Button* closeButton_ = nullptr;
    Tavrin::Entities::Button* backgroundButton_ = nullptr;
};

}  // namespace Tavrin::Application::Popups
