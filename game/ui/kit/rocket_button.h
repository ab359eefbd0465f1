#pragma once

#include <memory>
#include <string_view>

#include "framework/core/hosted_state_machine.h"
#include "framework/entities/button.h"
#include "game/ui/kit/rule_panel.h"
#include "game/ui/kit/shake.h"
#include "game/ui/kit/state_pop.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class ButtonRocket;

// One of the rocket button's two content groups.
class ButtonRocketContainer : public Tavrin::Entities::Node {};

// Shown while the rocket is ready; it pops in (through the button's state pop).
class ButtonRocketContainerAvailable : public ButtonRocketContainer {};

// Shown while the weapon reloads: the seconds left, pulsing, and a bar that empties as the reload
// runs. Template children: "foreground" (a filled image) and "text".
class ButtonRocketContainerUnavailable : public ButtonRocketContainer {
  public:
    static constexpr std::string_view kForegroundChild = "foreground";
    static constexpr std::string_view kTextChild = "text";

    ButtonRocketContainerUnavailable();

    ButtonRocket* buttonRocket = nullptr;
    Tavrin::Entities::Node* foreground = nullptr;
    Tavrin::Entities::Text* text = nullptr;

    void Awake() override;
    void OnEnable() override;
    // Back to Available once reloaded; else the bar shows the share of the reload left.
    void LateUpdate() override;

  private:
    void ShowSecondsLeft();
};

// The button that fires a homing rocket at the nearest bot ahead, or shakes while the weapon
// reloads. A press with no player or no bot ahead fires nothing and spends no reload: it shakes
// like a press during the reload. Template children: "available" and "unavailable".
class ButtonRocket : public Tavrin::Entities::Button {
  public:
    static constexpr std::string_view kAvailableChild = "available";
    static constexpr std::string_view kUnavailableChild = "unavailable";

    class ButtonRocketState : public State {
      public:
        ButtonRocket* host = ConstructingHost<ButtonRocket>();
        virtual void OnPressed() = 0;
        void OnExit(State* nextState) override;

      protected:
        void ShowContainer(ButtonRocketContainer* container);
    };
    class Available;
    class Unavailable;
    using Machine = HostedStateMachine<ButtonRocketState>;

    ButtonRocket();
    ~ButtonRocket() override;

    ButtonRocketContainer* availableContainer = nullptr;
    ButtonRocketContainer* unavailableContainer = nullptr;
    // The one shown.
    ButtonRocketContainer* runningContainer = nullptr;

    Machine& states();
    std::string_view currentStateName() const;
    template <class S>
    void ChangeState() {
        states().ChangeState(BareTypeName<S>());
    }

    // Both containers off, then the state the weapon is in.
    virtual void Reset();
    virtual void ResetContainers();
    virtual void ResetState();
    // "Available" when the player's weapon has reloaded, else "Unavailable" (also with no player).
    virtual std::string_view GetActualState();
    // The "no" wobble, then ButtonFailed.
    virtual void Shake();
    // The tween builder's shakes keep their name beside it.
    using Tavrin::Entities::Tweener::Shake;

    void Awake() override;
    void OnEnable() override;

  protected:
    void OnPointerClick() override;

  private:
    friend class ButtonRocketState;
    std::unique_ptr<Machine> states_;
    Kit::StatePop pop_;
    Kit::Shake shake_;
};

class ButtonRocket::Available : public ButtonRocketState {
  public:
    void OnEnter(State* previousState) override;
    void OnPressed() override;
};

class ButtonRocket::Unavailable : public ButtonRocketState {
  public:
    void OnEnter(State* previousState) override;
    void OnPressed() override;
};

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {

// Holds the rocket button during a glider race, from the configured level on, when the rocket is
// on. Template child: "button".
class Rocket : public Kit::RulePanel {
  public:
    static constexpr std::string_view kButtonChild = "button";
    static constexpr float kAppearDelay = 1.f;  // seconds the button stays invisible after a show

    Entities::ButtonRocket* button = nullptr;

    virtual void OnPlayerMechanicTransitionStarted();
    bool IsShowAvailable() override;
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    bool subscribed_ = false;
};

}  // namespace Tavrin::Application::Panels
