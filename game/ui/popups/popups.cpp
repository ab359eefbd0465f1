/*
 * Gives popups their show and hide animations and their rules for closing. The base binds a
 * background and a foreground, one kind adds a plain pop, and the kind with buttons adds a title,
 * a close button and an optional reset. That last kind records where the foreground rests at
 * Start, and each show and hide moves it relative to that place. IsCloseable decides for the close
 * button, the background press and the back press alike.
 */
#include "game/ui/popups/popups.h"

#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/services/develop.h"
#include "framework/templates/children.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Popups {

using engine::tween::Ease;
using engine::tween::EaseParams;

const Templates::Children<BasePopup>& BasePopup::ChildTable() {
    using C = Templates::Children<BasePopup>;
    static const C table{C::Required("background", &BasePopup::background),
                         C::Required("foreground", &BasePopup::foreground)};
    return table;
}

void BasePopup::Awake() {
    Tavrin::Popups::Popup::Awake();
}

void Popup::OnStartShowing() {
    BasePopup::OnStartShowing();
    background->SetFade(0.5f);
    background->Sequence({background->Fade(0.2f, 0.8f).SetEase(Ease::OutSine)});
    foreground->SetScale(0.95f);
    foreground->Sequence({foreground->Scale(0.8f, 1.f).SetEase(Ease::OutElastic)});
    foreground->SetLocalRotation(glm::vec3(0.f, 0.f, -1.f));
    foreground->Sequence({foreground->RotateLocal(1.1f, 0.f).SetEase(Ease::OutElastic)});
}

const Templates::Children<ButtonsPopup>& ButtonsPopup::ChildTable() {
    using C = Templates::Children<ButtonsPopup>;
    // The child "background" is bound twice, as a node by the base table for fading and here as a
    // button for presses.
    static const C table{BasePopup::ChildTable(),
                         {C::Required("background", &ButtonsPopup::backgroundButton),
                          C::Required("foreground/close", &ButtonsPopup::closeButton),
                          C::Optional("foreground/reset", &ButtonsPopup::resetButton),
                          C::Required("foreground/title", &ButtonsPopup::textTitle)}};
    return table;
}

void ButtonsPopup::Awake() {
    BasePopup::Awake();
    // The close button and the background share one handler, so both obey the same IsCloseable
    // check.
    closeButton->pointerClick += Bind<&ButtonsPopup::OnCloseButtonClicked>(this);
    backgroundButton->pointerClick += Bind<&ButtonsPopup::OnCloseButtonClicked>(this);
    // The handler is virtual, so a popup can turn the reset off by overriding it with an empty
    // body.
    if (resetButton != nullptr) resetButton->pointerClick += Bind<&ButtonsPopup::OnResetButtonPressed>(this);
}

void ButtonsPopup::Start() {
    // The body's place as laid out, before any show moves it.
    if (!started_) startForegroundPosition = foreground->GetLocalPosition();
    started_ = true;
    BasePopup::Start();
}

void ButtonsPopup::OnStartShowing() {
    BasePopup::OnStartShowing();
    UpdateButtons();
    ResetIsCloseable();
    const EaseParams fly = EaseParams::Elastic(2.f, 1.2f);
    background->SetFade(0.5f);
    background->Sequence({background->Fade(showingAnimationTime, 0.8f).SetEase(Ease::OutSine)});
    foreground->SetScale(0.1f);
    foreground->SetLocalRotation(glm::vec3(0.f, 0.f, -1.f));
    // Starts from the recorded place, not the current one, since a hide leaves the foreground
    // displaced and the offsets would add up. With a rest at (0, 40) and an offset of (0, 300) it
    // starts at (0, 340) and returns to (0, 40).
    foreground->SetLocalPosition(startForegroundPosition + GetAnimationPosition());
    foreground->Sequence({foreground->Scale(showingAnimationTime, 1.f).SetEase(Ease::OutElastic, fly)});
    foreground->Sequence({foreground->RotateLocal(showingAnimationTime, 0.f).SetEase(Ease::OutElastic)});
    foreground->Sequence({foreground->MoveLocal(showingAnimationTime, startForegroundPosition)
                              .SetEase(Ease::OutElastic, fly)});
    // The title waits at -100 until the foreground has settled, then slides to 60 in 0.2 seconds.
    textTitle->SetLocalPosition(glm::vec3(0.f, -100.f, 0.f));
    textTitle->Sequence({textTitle->Delay(showingAnimationTime),
                         textTitle->MoveLocal(0.2f, 0.f, 60.f).SetEase(Ease::OutSine)});
}

// Runs the show backwards: the foreground ends at the scale, tilt and offset from which the next
// show starts.
void ButtonsPopup::OnStartHiding() {
    BasePopup::OnStartHiding();
    background->Sequence({background->Fade(hidingAnimationTime, 0.f).SetEase(Ease::OutSine)});
    foreground->Sequence({foreground->Scale(hidingAnimationTime, 0.1f).SetEase(Ease::OutSine)});
    foreground->Sequence({foreground->RotateLocal(hidingAnimationTime, -1.f).SetEase(Ease::OutSine)});
    foreground->Sequence(
        {foreground->MoveLocal(hidingAnimationTime, startForegroundPosition + GetAnimationPosition())
             .SetEase(Ease::OutSine)});
    textTitle->Sequence({textTitle->MoveLocal(0.2f, 0.f, -100.f).SetEase(Ease::InSine)});
}

void ButtonsPopup::UpdateButtons() {
    if (resetButton == nullptr) return;
    if (!Develop::IsEnabled()) {
        resetButton->Deactivate();
        return;
    }
    resetButton->Activate();
    // Made transparent first so that it does not show during the 1.5 second delay; it is fully
    // visible after 2 seconds.
    resetButton->SetFade(0.f);
    resetButton->Sequence({resetButton->Delay(1.5f), resetButton->Fade(0.5f, 1.f).SetEase(Ease::OutSine)});
}

// The button is active from the start but has no size until the delay ends: with a delay of 3
// seconds it is full at 3.1. Callers stop its older tweens first.
void ButtonsPopup::PopCloseButtonIn() {
    closeButton->Activate();
    closeButton->SetScale(0.f);
    closeButton->Sequence(
        {closeButton->Delay(GetCloseButtonShowDelay()), closeButton->Scale(0.1f, 1.f).SetEase(Ease::InSine)});
}

// Sets the state for a fresh show: a popup that cannot be closed loses its close button at once,
// without an animation.
void ButtonsPopup::ResetIsCloseable() {
    const bool closeable = IsCloseable();
    // A hide still pending from UpdateIsCloseable would otherwise deactivate the button after it
    // had been brought back.
    closeButton->StopTweens();
    if (closeable) {
        closeButton->EnableInteractions();
        PopCloseButtonIn();
    } else {
        closeButton->Deactivate();
    }
    backgroundButton->SetInteractions(closeable);
}

// The animated counterpart of ResetIsCloseable: the close button shrinks away after its delay and
// is deactivated only then.
void ButtonsPopup::UpdateIsCloseable() {
    const bool closeable = IsCloseable();
    closeButton->StopTweens();
    if (closeable) {
        PopCloseButtonIn();
    } else {
        Tavrin::Entities::Button* button = closeButton;
        closeButton->Sequence({closeButton->Delay(GetCloseButtonHideDelay()),
                               closeButton->Scale(0.1f, 0.f).SetEase(Ease::InSine),
                               closeButton->Finish([button] { button->Deactivate(); })});
    }
    // The background stops taking presses at once, while the close button may linger. A press on
    // it in that time is turned down by the check in OnCloseButtonClicked.
    backgroundButton->SetInteractions(closeable);
}

void ButtonsPopup::OnCloseButtonClicked() {
    if (IsCloseable() && Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().CloseCurrentPopup();
}

// Returns false without doing anything while the popup must stay open; otherwise takes the same
// path as a press on the close button.
bool ButtonsPopup::OnBackPressed() {
    if (!IsCloseable()) return false;
    OnCloseButtonClicked();
    return true;
}

}  // namespace Tavrin::Application::Popups
