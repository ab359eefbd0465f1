/*
 * Runs the jetpack start's power bar and its tutorial variant. Showing grows the background after
 * the enter time from the settings and sets the needle swinging; when the growth ends,
 * animationFinished lets a press through. An accepted press hides the bar, and the hide's callback
 * reads the needle, stores the power for the player and raises PowerBarSet. PowerStart reuses this
 * path with a stricter press test and adds a prompt and a hint.
 */
#include "game/ui/panels/hud/power.h"

#include "framework/entities/button.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/panel_parts.h"
#include "game/ui/panels/hud/power_reading.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Panels {

using Tavrin::Entities::Node;
namespace tw = engine::tween;

namespace {
float JetpackEnterTime() {
    return Managers::SettingsManager::settings().jetpackEnterTime;
}
}  // namespace

void Power::Awake() {
    Panel::Awake();
    background = &FindPart<Node>(object(), "background");
    action = &FindPart<Node>(object(), "background/action");
    button = &FindPart<Tavrin::Entities::Button>(object(), "background");
}

void Power::Subscribe() {
    Panel::Subscribe();
    if (subscribed_) return;
    subscribed_ = true;
    // Dereferences the button, so Awake must have run first.
    Connect(button->pointerDown, Bind<&Power::OnPressed>(this));
    Connect(RacerEvents::PlayerLanded, Bind<&Power::OnPlayerLanded>(this));
}

void Power::Unsubscribe() {
    Panel::Unsubscribe();
    subscribed_ = false;
}

void Power::OnDestroy() {
    if (subscribed_) Unsubscribe();
    Panel::OnDestroy();
}

bool Power::IsShowAvailable() {
    return !Managers::LevelsManager::IsTutorialLevel();
}

float Power::GetPower() {
    // At 10 degrees the power is 1 - 10/40 = 0.75. An angle reported as 350 reads as -10 and gives
    // the same.
    return PowerAtAngle(action->GetLocalRotationZ());
}

bool Power::IsPressAvailable() {
    return animationFinished;
}

void Power::OnPressed() {
    if (!IsPressAvailable()) return;
    Hide([this] {
        // The needle stopped when the hide began, so this is the power at the press.
        Managers::CharactersManager::SetPlayerFinishPower(GetPower());
        // Raised after the power is set, so handlers can already use the new value.
        Events::PowerBarSet.Call();
    });
}

void Power::OnStartShowing() {
    Panel::OnStartShowing();
    Events::PowerBarStartShowing.Call();
    animationFinished = false;
    // One value serves both the panel's show time and the delay before the growth, so the two end
    // together: an enter time of 0.3 s gives 0.8 s.
    const float enter = JetpackEnterTime();
    // The presentation's show lasts until the scale is up, so the bar takes no press before.
    showingAnimationTime = enter + growTime;
    background->StopTweens();
    background->SetScale(0.f);
    background->Delay(enter);
    background->Scale(growTime, 1.f).SetEase(tw::Ease::OutSine);
    background->Finish([this] { animationFinished = true; });
    background->Sequence();
    SwingNeedle();
}

void Power::SwingNeedle() {
    action->StopTweens();
    action->SetLocalRotationZ(rotationLimit);
    Node* needle = action;
    const auto turn = [needle](float z) { needle->SetLocalRotationZ(z); };
    // The two legs go from 40 to -40 and back in 3 s, ending where they began, so the loop repeats
    // without a jump.
    action->Value(swingTime, rotationLimit, -rotationLimit, turn).SetEase(tw::Ease::InOutSine);
    action->Value(swingTime, -rotationLimit, rotationLimit, turn).SetEase(tw::Ease::InOutSine);
    action->Loops();
    action->Sequence();
}

void Power::OnFinishShowing() {
    Panel::OnFinishShowing();
    Events::PowerBarFinishShowing.Call();
}

void Power::OnStartHiding() {
    Panel::OnStartHiding();
    // One press per show: the hide's own press lock covers the button, this covers callers.
    animationFinished = false;
    // The needle has to keep its angle here, because the press callback reads the power from it
    // later.
    action->StopTweens(true, false);
    background->StopTweens();
    background->Scale(shrinkTime, 0.f).SetEase(tw::Ease::InSine);
    background->Sequence();
}

void Power::OnPlayerLanded(Entities::Player* /*player*/) {
    // No callback is passed, so a landing by itself neither sets the power nor raises PowerBarSet.
    Hide();
}

void PowerStart::Awake() {
    Power::Awake();
    press = &FindPart<Node>(object(), "press");
    hint = &FindPart<Node>(object(), "hint");
}

bool PowerStart::IsShowAvailable() {
    return Managers::LevelsManager::IsTutorialLevel();
}

bool PowerStart::IsPressAvailable() {
    // Power 0.75, at 10 degrees, is accepted; 0.65, at 14 degrees, is refused.
    return animationFinished && GetPower() > minPressPower;
}

void PowerStart::OnPressed() {
    // Asked before the base call, since the hide it starts clears animationFinished and an
    // accepted press would then look refused.
    const bool accepted = IsPressAvailable();
    Power::OnPressed();
    if (accepted) return;
    hint->StopTweens();
    hint->SetScale(hintPunchScale);
    hint->Scale(hintPunchTime, 1.f).SetEase(tw::Ease::OutElastic);
    hint->Sequence();
}

void PowerStart::OnStartShowing() {
    Power::OnStartShowing();
    // The prompt's fade fills the enter time, and the hint begins to grow as it ends, together
    // with the bar.
    const float enter = JetpackEnterTime();
    press->StopTweens();
    press->SetFade(0.f);
    press->Fade(enter, pressFade);
    press->Sequence();
    hint->StopTweens();
    hint->SetScale(0.f);
    hint->Delay(enter);
    hint->Scale(growTime, 1.f);
    hint->Sequence();
}

}  // namespace Tavrin::Application::Panels
