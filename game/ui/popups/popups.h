#pragma once

#include <glm/vec3.hpp>

#include "framework/popups/popup.h"
#include "framework/templates/children.h"

namespace Tavrin::Entities {
class Button;
class Node;
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Popups {

// A popup with a dimming background and a body.
class BasePopup : public Tavrin::Popups::Popup {
  public:
    static const Templates::Children<BasePopup>& ChildTable();
    void Awake() override;

  protected:
    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Node* foreground = nullptr;
};

// A plain pop-in: the background darkens, the body settles in size and tilt.
class Popup : public BasePopup {
  protected:
    void OnStartShowing() override;
};

// A body that flies in, a close button that comes after a delay, a background tap that closes,
// and a reset button in develop mode only.
class ButtonsPopup : public BasePopup {
  public:
    static const Templates::Children<ButtonsPopup>& ChildTable();
    void Awake() override;
    void Start() override;

    virtual void UpdateButtons();
    virtual void ResetIsCloseable();
    // Call when IsCloseable may have changed.
    virtual void UpdateIsCloseable();
    virtual float GetCloseButtonShowDelay() { return 0.5f; }
    virtual float GetCloseButtonHideDelay() { return 0.5f; }
    // The offset the body flies in from.
    virtual glm::vec3 GetAnimationPosition() = 0;
    virtual bool IsCloseable() = 0;
    virtual void OnCloseButtonClicked();
    virtual void OnResetButtonPressed() = 0;
    // The back button does what the close button does, and nothing while the popup may not close.
    bool OnBackPressed() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

    Tavrin::Entities::Button* backgroundButton = nullptr;
    Tavrin::Entities::Button* closeButton = nullptr;
    Tavrin::Entities::Button* resetButton = nullptr;
    Tavrin::Entities::Text* textTitle = nullptr;
    glm::vec3 startForegroundPosition{0.f};

  private:
    void PopCloseButtonIn();
    bool started_ = false;
};

}  // namespace Tavrin::Application::Popups
