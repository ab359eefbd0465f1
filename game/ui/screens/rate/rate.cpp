/*
 * Runs the rating prompt, its stars and the panel that shows the square promotion. A pressed star
 * switches itself and its siblings between lit and unlit, then sends the chosen level through
 * RateLevelSelected; the screen stores it and reads it when the rate button is pressed. The stars
 * share no object of their own: they find each other through their common parent, and their order
 * under it is the rating.
 */
#include "game/ui/screens/rate/rate.h"

#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/services/advertising.h"
#include "framework/services/media.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Screens {

using engine::tween::Ease;
using Tavrin::Controllers::BaseUIStateMachine;

const Templates::Children<Rate>& Rate::ChildTable() {
    using C = Templates::Children<Rate>;
    static const C table{C::Required("background", &Rate::background_),
                         C::Required("foreground", &Rate::foreground_),
                         C::Required("foreground/buttonClose", &Rate::buttonClose_),
                         C::Required("foreground/buttonRate", &Rate::buttonRate_)};
    return table;
}

void Rate::Awake() {
    Screen::Awake();
    buttonClose_->pointerClick += Bind<&Rate::OnCloseButtonPressed>(this);
    buttonRate_->pointerClick += Bind<&Rate::OnRateButtonPressed>(this);
}

void Rate::Subscribe() {
    Screen::Subscribe();
    Connect(Application::Events::RateLevelSelected, Bind<&Rate::OnRateLevelSelected>(this));
    Connect(Tavrin::Events::PublisherAggressivePromotionEnabled,
            Bind<&Rate::OnPublisherAggressivePromotionEnabled>(this));
}

void Rate::OnPublisherAggressivePromotionEnabled() {
    if (BaseUIStateMachine::HasInstance()) BaseUIStateMachine::GetInstance().ChangeScreen("Rate");
}

void Rate::OnRateLevelSelected(int level) {
    rateLevel = level;
}

void Rate::OnCloseButtonPressed() {
    Hide();
}

void Rate::OnRateButtonPressed() {
    // A second press while it hides would open the store twice.
    if (isHideAnimationRunning()) return;
    // The callback carries its own copy, so a level selected after the press cannot change the
    // outcome. With the threshold at 4, a rating of 3 only hides the screen, while 4 or 5 also
    // opens the store.
    const int level = rateLevel;
    Hide([level] {
        if (level >= acceptableRateLevel) Media::OpenStore();
    });
}

void Rate::OnStartShowing() {
    Screen::OnStartShowing();
    // Each show starts from 4 again, the number of stars that light up by default. This constant
    // and kLitByDefault have to agree, or the rate button would act on a rating the player does
    // not see.
    rateLevel = acceptableRateLevel;
    foreground_->SetScale(0.95f);
    foreground_->SetLocalRotation(glm::vec3(0.f, 0.f, -1.f));
    foreground_->Sequence({foreground_->Scale(0.8f, 1.f).SetEase(Ease::OutElastic)});
    foreground_->Sequence({foreground_->RotateLocal(1.1f, 0.f).SetEase(Ease::OutElastic)});
    // Kept off during the show; OnFinishShowing brings it in.
    buttonClose_->Deactivate();
}

void Rate::OnFinishShowing() {
    Screen::OnFinishShowing();
    Tavrin::Entities::Button& close = *buttonClose_;
    close.Activate();
    // The button is active but scaled to zero and deaf to taps for the two seconds of
    // kCloseButtonDelay. Then it takes taps and grows to full size in 0.1 seconds.
    close.DisableInteractions();
    close.SetScale(0.f);
    close.Sequence({close.Delay(kCloseButtonDelay, [&close] { close.EnableInteractions(); }),
                    close.Scale(0.1f, 1.f).SetEase(Ease::InSine)});
}

void Rate::OnFinishHiding() {
    Screen::OnFinishHiding();
    // Only while it is still the current screen: a reset or another screen already moved on.
    if (BaseUIStateMachine::HasInstance()) {
        BaseUIStateMachine& machine = BaseUIStateMachine::GetInstance();
        if (machine.currentStateName() == "Rate") machine.BackToPreviousScreen();
    }
}

}  // namespace Tavrin::Application::Screens

namespace Tavrin::Application::Entities {

using engine::tween::Ease;
using Tavrin::Entities::Button;

namespace {

using Entry = StateEntry<RateStar::RateStarState>;
constexpr Entry kStates[] = {Entry::Of<RateStar::Enable>(), Entry::Of<RateStar::Disable>()};

}  // namespace

RateStar::RateStar() = default;
RateStar::~RateStar() = default;

RateStar::Machine& RateStar::states() {
    if (!states_)
        states_ = std::make_unique<Machine>(this, StateTables<RateStarState>{},
                                            StateTables<RateStarState>{kStates});
    return *states_;
}

int RateStar::rank() const {
    return object().siblingIndex();
}

// A star that has not entered a state yet counts as unlit, and asking does not build the machine.
bool RateStar::lit() const {
    return states_ != nullptr && states_->currentState() != nullptr &&
           states_->currentStateName() == "Enable";
}

const Templates::Children<RateStar>& RateStar::ChildTable() {
    using C = Templates::Children<RateStar>;
    static const C table{C::Required("buttonEnable", &RateStar::buttonEnable_),
                         C::Required("buttonDisable", &RateStar::buttonDisable_)};
    return table;
}

void RateStar::Awake() {
    Node::Awake();
    buttonEnable_->pointerClick += Bind<&RateStar::OnPressed>(this);
    buttonDisable_->pointerClick += Bind<&RateStar::OnPressed>(this);
}

void RateStar::OnEnable() {
    Node::OnEnable();
    // Reset has to come first: it cancels a pending light-up, so after Animate it would kill the
    // one just scheduled.
    Reset();
    Animate();
}

void RateStar::Reset() {
    ResetButtons();
    ResetState();
}

void RateStar::ResetButtons() {
    for (Button* button : {buttonEnable_, buttonDisable_}) {
        if (button == nullptr) continue;
        // A face on its way out has a Deactivate waiting at the end of its tween; stopping it
        // keeps that from switching the face off after a new state has shown it.
        button->StopTweens();
        button->Deactivate();
    }
}

void RateStar::ResetState() {
    CancelLightUp();
    states().Init("Disable");
}

void RateStar::Animate() {
    // Ranks 0 to 3 wait 0, 0.1, 0.2 and 0.3 seconds; the fifth star, rank 4, stays unlit until a
    // press.
    if (rank() >= kLitByDefault) return;
    lightUp_ = Sequence({Delay(static_cast<float>(rank()) * kLightUpStep), Finish([this] {
                             // The handle is dropped before the state changes, so a later
                             // CancelLightUp does not try to kill a sequence that has already done
                             // its work.
                             lightUp_ = {};
                             ChangeState<Enable>();
                         })});
}

void RateStar::CancelLightUp() {
    if (lightUp_.IsValid()) lightUp_.Kill();
    lightUp_ = {};
}

void RateStar::OnPressed() {
    const int pressed = rank();
    engine::SceneObject* parent = object().parent();
    if (parent == nullptr) return;
    for (engine::SceneObject* child : parent->children()) {
        if (!child->activeInHierarchy()) continue;
        RateStar* star = child->GetComponent<RateStar>();
        if (star == nullptr) continue;
        // A star still waiting to light up would otherwise light after the choice and show more
        // stars than the rating.
        star->CancelLightUp();
        // Ranks count from 0 and ratings from 1. Pressing the third star gives pressed = 2: ranks
        // 0 to 2 light up, 3 and 4 go out, and the event carries 3.
        if (star->rank() > pressed)
            star->ChangeState<Disable>();
        else
            star->ChangeState<Enable>();
    }
    Application::Events::RateLevelSelected.Call(pressed + 1);
}

void RateStar::ShowFace(Button* face, bool animate) {
    if (face == nullptr) return;
    // Drops a fade-out still running from PutFaceAway, along with its closing Deactivate.
    face->StopTweens();
    face->Activate();
    if (!animate) {
        face->SetScale(1.f);
        face->SetFade(1.f);
        return;
    }
    face->SetScale(0.5f);
    face->SetFade(0.f);
    face->Sequence({face->Scale(kPopTime, 1.f).SetEase(Ease::OutSine)});
    face->Sequence({face->Fade(kPopTime, 1.f).SetEase(Ease::OutSine)});
}

void RateStar::PutFaceAway(Button* face) {
    if (face == nullptr) return;
    face->StopTweens();
    face->Sequence({face->Fade(kPopTime, 0.f).SetEase(Ease::InSine)});
    // The face is switched off only after the shrink; the fade runs beside it for the same
    // kPopTime, so both are done by then.
    face->Sequence(
        {face->Scale(kPopTime, 0.5f).SetEase(Ease::InSine), face->Finish([face] { face->Deactivate(); })});
}

void RateStar::Enable::OnEnter(State* previousState) {
    RateStarState::OnEnter(previousState);
    ShowFace(host->buttonEnable_, previousState != nullptr);
}

void RateStar::Enable::OnExit(State* nextState) {
    RateStarState::OnExit(nextState);
    // The old face leaves while the next state brings in the other one, so the two cross over
    // instead of leaving a gap.
    PutFaceAway(host->buttonEnable_);
}

void RateStar::Disable::OnEnter(State* previousState) {
    RateStarState::OnEnter(previousState);
    ShowFace(host->buttonDisable_, previousState != nullptr);
}

void RateStar::Disable::OnExit(State* nextState) {
    RateStarState::OnExit(nextState);
    PutFaceAway(host->buttonDisable_);
}

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {

// The leading :: reaches the Square outside the panels; the bare name here would mean this class.
void Square::OnStartShowing() {
    Panel::OnStartShowing();
    ::Tavrin::Square::Show(kX, kY);
}

void Square::OnStartHiding() {
    Panel::OnStartHiding();
    ::Tavrin::Square::Hide();
}

void Square::OnFinishHiding() {
    Panel::OnFinishHiding();
    ::Tavrin::Square::Hide();
}

}  // namespace Tavrin::Application::Panels
