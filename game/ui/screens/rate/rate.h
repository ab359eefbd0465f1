#pragma once

#include <memory>

#include "framework/core/hosted_state_machine.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"
#include "game/ui/screens/screens.h"

namespace Tavrin::Entities {
class Button;
}

namespace Tavrin::Application::Screens {

// The rating prompt the publisher asks for after the rate level: five stars, four lit, a rate
// button that opens the store page for a good rating and a close button that comes late.
//
// Template children: "background", "foreground" (the body, with the stars' parent
// "foreground/stars"), "foreground/buttonClose", "foreground/buttonRate".
class Rate : public Screen {
  public:
    static const Templates::Children<Rate>& ChildTable();
    static constexpr int acceptableRateLevel = 4;
    static constexpr float kCloseButtonDelay = 2.f;  // seconds after the show before it takes taps

    int rateLevel = acceptableRateLevel;

    void Awake() override;
    void Subscribe() override;

    virtual void OnRateLevelSelected(int level);
    virtual void OnPublisherAggressivePromotionEnabled();
    virtual void OnCloseButtonPressed();
    virtual void OnRateButtonPressed();

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnFinishHiding() override;

  private:
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* foreground_ = nullptr;
    Tavrin::Entities::Button* buttonClose_ = nullptr;
    Tavrin::Entities::Button* buttonRate_ = nullptr;
};

}  // namespace Tavrin::Application::Screens

namespace Tavrin::Application::Entities {

// One star of the rate screen; its rank is its sibling index. Stars 0 to 3 light up one after
// another when enabled; a press lights every star up to this one and puts out the rest.
//
// Template children: "buttonEnable" (the lit star), "buttonDisable" (the unlit one).
class RateStar : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<RateStar>& ChildTable();
    static constexpr int kLitByDefault = 4;
    static constexpr float kLightUpStep = 0.1f;  // seconds between two stars lighting up
    static constexpr float kPopTime = 0.1f;

    class RateStarState : public State {
      public:
        RateStar* host = ConstructingHost<RateStar>();
    };
    class Enable;
    class Disable;
    using Machine = HostedStateMachine<RateStarState>;

    RateStar();
    ~RateStar() override;

    Machine& states();
    int rank() const;
    bool lit() const;

    virtual void Reset();
    virtual void Animate();
    virtual void ResetButtons();
    virtual void ResetState();
    template <class T>
    void ChangeState() {
        states().ChangeState<T>();
    }
    virtual void OnPressed();

    void Awake() override;
    void OnEnable() override;

  private:
    void CancelLightUp();
    // A face comes in from half size and transparent, or at rest at once; it leaves the same way.
    static void ShowFace(Tavrin::Entities::Button* face, bool animate);
    static void PutFaceAway(Tavrin::Entities::Button* face);

    std::unique_ptr<Machine> states_;
    Tavrin::Entities::Button* buttonEnable_ = nullptr;
    Tavrin::Entities::Button* buttonDisable_ = nullptr;
    Tavrin::Entities::TweenSequence lightUp_;
};

class RateStar::Enable : public RateStarState {
  public:
    void OnEnter(State* previousState) override;
    void OnExit(State* nextState) override;
};

class RateStar::Disable : public RateStarState {
  public:
    void OnEnter(State* previousState) override;
    void OnExit(State* nextState) override;
};

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {

// The publisher's square promotion, up while the panel is.
class Square : public Panel {
  public:
    static constexpr float kX = 180.f;
    static constexpr float kY = 285.f;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;
    void OnFinishHiding() override;
};

}  // namespace Tavrin::Application::Panels
