#pragma once

#include "framework/templates/children.h"

#include "engine/tween/target.h"
#include "game/ui/screens/panel.h"

namespace Tavrin::Entities {
class Button;
class Node;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Panels {

// The full-screen curtain of a custom reset: it waits the requested delay, closes over 0.2 s, and
// once the screen has been covered for 0.2 s the framework reset runs (at delay + 0.4 s). Only a
// CustomReset shows it; screen changes leave it alone.
class Reset : public Panel {
  public:
    static const Templates::Children<Reset>& ChildTable();
    static constexpr float kCloseTime = 0.2f;
    static constexpr float kCoveredTime = 0.2f;

    float delayedShowingAnimationTime = 0.f;

    void Awake() override;
    void Subscribe() override;
    bool IsStateChangeProceedNeeded() override { return false; }

    void OnCustomReset(float delay);

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;

  private:
    // The reset runs from the frame's update rather than inside the tween step that covered the
    // screen: the reset itself kills and starts tweens.
    void OnUpdate();

    Tavrin::Entities::Node* background_ = nullptr;
    bool resetDue_ = false;
};

// A develop-mode button that asks for the custom reset by hand.
class ResetButton : public Panel {
  public:
    static const Templates::Children<ResetButton>& ChildTable();
    static constexpr float kReshowDelay = 1.5f;

    void Awake() override;
    void Subscribe() override;
    void OnDestroy() override;
    bool IsShowAvailable() override;

    void OnResetButtonPressed();

  protected:
    void OnStartShowing() override;

  private:
    void OnKeysPanelStartShowing();

    Tavrin::Entities::Button* button_ = nullptr;
    // Owns the re-show wait, apart from this entity's tweens, which hiding stops.
    engine::tween::TargetOwner reshow_;
};

}  // namespace Tavrin::Application::Panels
