#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/core/connections.h"
#include "framework/entities/text.h"
#include "game/ui/kit/rule_panel.h"

namespace Tavrin::Application::Entities {
class Player;
}

namespace Tavrin::Application::Panels {

// A hint panel with an animated hand that shows how to steer. The panel's canvas group fades the
// hint in and out; the panel itself stays shown while the hint is invisible. Template child: "hand".
// A hint that stays up into the jetpack stage may carry a second hand, "hand.jetpack", placed by
// the power bar, and the captions "caption" (the race's) and "caption.jetpack" (the power bar's):
// each stage shows its own.
class Tutorial : public Kit::RulePanel {
  public:
    static constexpr std::string_view kHandChild = "hand";
    static constexpr std::string_view kJetpackHandChild = "hand.jetpack";
    static constexpr std::string_view kCaptionChild = "caption";
    static constexpr std::string_view kJetpackCaptionChild = "caption.jetpack";
    static constexpr float kFadeTime = 0.2f;  // seconds

    // The hand in use: the race's, or the jetpack stage's when that layout is on.
    Tavrin::Entities::Node* hand = nullptr;
    glm::vec3 handStartPosition{0.f};

    // The hint fades in from nothing and the hand starts.
    virtual void ShowTutorial();
    // The hand bobs up and down from its start height like a tap, forever; each start stops the last.
    virtual void StartHandAnimation();
    // The hint becomes invisible, at once or over kFadeTime.
    virtual void HideTutorial(bool instant);
    // The jetpack stage's hand and caption, or the race's; nothing without a jetpack hand.
    void UseJetpackLayout(bool jetpack);

    void Awake() override;
    // The first start hides the panel, then notes where the hands rest.
    void Start() override;

  private:
    void FadeHint(float to, float time);

    Tavrin::Entities::TweenSequence fade_;
    Tavrin::Entities::Node* raceHand_ = nullptr;
    Tavrin::Entities::Node* jetpackHand_ = nullptr;
    engine::SceneObject* raceCaption_ = nullptr;
    engine::SceneObject* jetpackCaption_ = nullptr;
    glm::vec3 raceHandStart_{0.f};
    glm::vec3 jetpackHandStart_{0.f};
};

// In the menu, when the level starts on the glider.
class TutorialMenu : public Tutorial {
  public:
    virtual void OnPlayerMechanicTransitionStarted() { ShowOrHideByRules(); }

    bool IsShowAvailable() override;
    void Subscribe() override;
    void Unsubscribe() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    bool subscribed_ = false;
};

// The idle hint of a glider race: the hand appears when the player has not touched the screen for
// timeToShowInGame seconds (timeToShowInPreFinish in the jetpack stage) and goes at the next touch.
class TutorialGame : public Tutorial {
  public:
    static constexpr float timeToShowInGame = 4.f;
    static constexpr float timeToShowInPreFinish = 1.f;

    // The pending idle timer, or none.
    Tavrin::Entities::TweenSequence timerSequence;

    virtual void UIStateJetpackEnter();
    virtual void OnPlayerMechanicTransitionStarted() { ShowOrHideByRules(); }
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    // The power bar took its tap (on the bar, not the race's surface): the hint has had its say
    // for this stage and stays hidden.
    virtual void OnPowerBarTaken();
    virtual float GetTimerDelay();
    // Replaces the pending timer by one that shows the hint after GetTimerDelay(); none once the
    // power bar has taken its tap.
    void StartTimer();

    bool IsShowAvailable() override;
    void Subscribe() override;
    void Unsubscribe() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;
    std::vector<Attributes::StateMethod> UIStateMethods() override;

  private:
    bool subscribed_ = false;
    bool powerTaken_ = false;
};

// On the tutorial level: the hand shows a second after the panel and stays, whatever the touches.
class TutorialGameStart : public TutorialGame {
  public:
    void OnPointerDown() override {}
    void OnPointerUp() override {}
    float GetTimerDelay() override { return 1.f; }
    bool IsShowAvailable() override;

  protected:
    void OnStartShowing() override;
};

// On the tutorial level's jetpack stage, once the power is set: a left-right swipe until landing.
// The jetpack screen lists it, so it stays up through that screen, but it never shows there before
// the power is set: a swipe hint over the power bar would tell the player the wrong thing.
class TutorialJetpack : public TutorialGame {
  public:
    static constexpr float kSwipeX = 120.f;  // canvas units either side of the centre
    static constexpr float kSwipeTime = 1.5f;

    virtual void OnPowerBarSet();
    virtual void OnPlayerLanded(Entities::Player* player);
    void UIStateJetpackEnter() override {}
    void OnPointerDown() override {}
    void OnPointerUp() override {}
    void OnPowerBarTaken() override {}
    void StartHandAnimation() override;
    bool IsShowAvailable() override;
    void Subscribe() override;
    void Unsubscribe() override;

  protected:
    void OnFinishHiding() override;

  private:
    bool jetpackSubscribed_ = false;
    bool powerSet_ = false;
};

}  // namespace Tavrin::Application::Panels

namespace Tavrin::Application::Entities {

// The tutorial's caption: "HOLD TO FLY" when the game is steered by holding; otherwise it keeps
// the text its template gave it.
class TutorialText : public Tavrin::Entities::Text {
  public:
    static constexpr std::string_view kHoldToFly = "HOLD TO FLY";

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    // The first menu shows during the start-up's reset, before the game counts as reset: a
    // caption that came up then is named at the reset's end.
    void OnPostReset();
    void NameControl();

    // The reset's end, heard from waking to destruction.
    Connections untilDestroyed_;
};

}  // namespace Tavrin::Application::Entities
