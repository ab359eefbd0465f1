#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/hosted_state_machine.h"
#include "framework/entities/button.h"
#include "game/ui/kit/shake.h"
#include "game/ui/kit/state_pop.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

// The button that pays after a rewarded ad. A tap shows the ad at once when one is ready;
// otherwise the button waits, counting down 5 to 1 a second, shows the ad as soon as one is ready,
// or shakes and gives up when none came. A refused or unrewarded ad shakes it too. The owner sets
// the placement tag and the reward.
//
// Template children: "icon.android" and "icon.ios" (the ad icons), "fetch" (the waiting display,
// with "fetch/icon" spinning and "fetch/text" counting down).
class IncentivizedButton : public Tavrin::Entities::Button {
  public:
    static constexpr std::string_view kIconAndroidChild = "icon.android";
    static constexpr std::string_view kIconIosChild = "icon.ios";
    static constexpr std::string_view kFetchChild = "fetch";
    static constexpr std::string_view kIconFetchChild = "fetch/icon";
    static constexpr std::string_view kFetchTextChild = "fetch/text";
    static constexpr int fetchInterval = 5;  // countdown steps, a second each

    class IncentivizedButtonState : public State {
      public:
        IncentivizedButton* host = ConstructingHost<IncentivizedButton>();
    };
    class Normal;
    class Fetch;
    using Machine = HostedStateMachine<IncentivizedButtonState>;

    IncentivizedButton();
    ~IncentivizedButton() override;

    Tavrin::Entities::Node* iconIos = nullptr;
    Tavrin::Entities::Node* iconAndroid = nullptr;
    Tavrin::Entities::Node* iconFetch = nullptr;
    Tavrin::Entities::Node* fetch = nullptr;
    Tavrin::Entities::Text* fetchText = nullptr;
    Tavrin::Entities::Node* icon = nullptr;
    std::string incentivizedTag;
    std::function<void()> incentivizedAction;

    Machine& states();
    // The state shown: "Normal", "Fetch", or "" before the first reset.
    std::string_view currentStateName() const;

    // Into Normal without animation.
    virtual void Reset();
    // Every icon and the waiting display off, then the Android icon (the one this platform uses) on.
    virtual void ResetIcons();
    virtual void SetIncentivizedTag(std::string tag) { incentivizedTag = std::move(tag); }
    virtual void SetIncentivizedAction(std::function<void()> action) {
        incentivizedAction = std::move(action);
    }
    // Shows the ad; a watched one runs the reward, a refused or skipped one shakes the button.
    virtual void ShowIncentivized();
    virtual bool IsIncentivizedAvailable();
    // The "no" wobble, then ButtonFailed.
    virtual void Shake();
    // The tween builder's shakes keep their name beside it.
    using Tavrin::Entities::Tweener::Shake;

    void OnEnable() override;

  protected:
    void OnPointerClick() override;

  private:
    void FindTemplateReferences();
    void StartCountdown();
    void CountdownStep();

    std::unique_ptr<Machine> states_;
    Kit::StatePop pop_;  // the icon (Normal) and the waiting display (Fetch)
    Kit::Shake shake_;
    Tavrin::Entities::TweenSequence countdown_;
    int counter_ = 0;
    bool referencesFound_ = false;
};

class IncentivizedButton::Normal : public IncentivizedButtonState {
  public:
    void OnEnter(State* previousState) override;
};

class IncentivizedButton::Fetch : public IncentivizedButtonState {
  public:
    void OnEnter(State* previousState) override;
    void OnExit(State* nextState) override;
};

}  // namespace Tavrin::Application::Entities
