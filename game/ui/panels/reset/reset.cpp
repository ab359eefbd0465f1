/*
 * Hides the game behind a curtain while it resets, and gives developers a button that asks for
 * this. A custom reset request sets the timings and shows the panel; its tween closes the curtain
 * and then raises a flag, and the next update turns that flag into the real reset request. When
 * the show ends the panel hides itself, which opens the curtain again. The button makes way for
 * the keys panel and returns after a delay.
 */
#include "game/ui/panels/reset/reset.h"

#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/services/develop.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/ui/controllers/ui_tweens.h"

namespace Tavrin::Application::Panels {

using engine::tween::Ease;

const Templates::Children<Reset>& Reset::ChildTable() {
    using C = Templates::Children<Reset>;
    static const C table{C::Required("background", &Reset::background_)};
    return table;
}

void Reset::Awake() {
    Panel::Awake();
}

void Reset::Subscribe() {
    Panel::Subscribe();
    Connect(Application::Events::CustomReset, Bind<&Reset::OnCustomReset>(this));
    Connect(Tavrin::Events::Update, Bind<&Reset::OnUpdate>(this));
}

void Reset::OnCustomReset(float delay) {
    // A second request while shown only rewrites the times: the first sequence decides.
    delayedShowingAnimationTime = delay;
    // OnStartShowing takes the delay and the covered time off again, leaving kCloseTime for the
    // fade. If delay, close and covered were 1, 0.5 and 0.2, the show would last 1.7 and the fade
    // 0.5.
    showingAnimationTime = delay + kCloseTime + kCoveredTime;
    Show();
}

void Reset::OnStartShowing() {
    Panel::OnStartShowing();
    // Clears a flag left over from an earlier show, which would otherwise ask for the reset before
    // the curtain has closed.
    resetDue_ = false;
    Tavrin::Entities::Node& curtain = *background_;
    curtain.SetFade(0.f);
    curtain.Sequence({curtain.Delay(delayedShowingAnimationTime),
                      curtain.Fade(showingAnimationTime - delayedShowingAnimationTime - kCoveredTime, 1.f)
                          .SetEase(Ease::InSine),
                      curtain.Delay(kCoveredTime, [this] { resetDue_ = true; })});
}

void Reset::OnFinishShowing() {
    Panel::OnFinishShowing();
    Hide();
}

void Reset::OnStartHiding() {
    Panel::OnStartHiding();
    background_->Sequence({background_->Fade(hidingAnimationTime, 0.f).SetEase(Ease::InSine)});
}

void Reset::OnUpdate() {
    if (!resetDue_) return;
    // Lowered before the request, so one covered curtain asks for one reset even if the request
    // leads back here. Asking from the update also keeps the reset out of the tween's own
    // callback.
    resetDue_ = false;
    Tavrin::Events::RequestReset();
}

const Templates::Children<ResetButton>& ResetButton::ChildTable() {
    using C = Templates::Children<ResetButton>;
    static const C table{C::Required("button", &ResetButton::button_)};
    return table;
}

void ResetButton::Awake() {
    Panel::Awake();
    button_->pointerClick += Bind<&ResetButton::OnResetButtonPressed>(this);
}

void ResetButton::Subscribe() {
    Panel::Subscribe();
    Connect(Application::Events::KeysPanelStartShowing, Bind<&ResetButton::OnKeysPanelStartShowing>(this));
}

void ResetButton::OnDestroy() {
    // The delayed callback holds this panel's pointer, so it is killed before the panel goes away.
    engine::tween::KillTarget(reshow_.target());
    Panel::OnDestroy();
}

bool ResetButton::IsShowAvailable() {
    return Develop::IsEnabled();
}

void ResetButton::OnResetButtonPressed() {
    Application::Events::RequestCustomReset();
}

void ResetButton::OnStartShowing() {
    Panel::OnStartShowing();
    Controllers::PopIn(*button_, 0.f, 0.2f);
}

void ResetButton::OnKeysPanelStartShowing() {
    Hide();
    // Not on this entity: hiding it would stop its own tweens.
    engine::tween::KillTarget(reshow_.target());
    // A repeated event starts the wait over, because the sequence tagged with the same target was
    // just killed. Unscaled time lets the wait run on while the game's time is slowed or stopped.
    engine::tween::NewSequence()
        .AppendInterval(kReshowDelay)
        .AppendCallback([this] {
            // Asked again after the wait, since develop mode or the UI state may have changed
            // meanwhile.
            if (IsShowAvailableWithStates()) Show();
        })
        .SetUnscaled(true)
        .SetTarget(reshow_.target());
}

}  // namespace Tavrin::Application::Panels
