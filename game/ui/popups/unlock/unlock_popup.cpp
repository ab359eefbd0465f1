/*
 * Runs the popup that offers a finished skin target by a rewarded action, for free, or not at all.
 * Awake wires the buttons and the preview, OnStartShowing resets the press guard and plays the
 * entrance, and OnFinishShowing picks which buttons come in. Every answer passes through
 * TakePress, so one showing gives at most one unlock or refusal. The skin kind enters through the
 * Unlock<T> template, while the small classes at the end decide when an offer may show.
 */
#include "game/ui/popups/unlock/unlock_popup.h"

#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/entities/button.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/kit/incentivized_button.h"
#include "game/ui/popups/unlock/unlock_decorations.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"

namespace Tavrin::Application::Popups {

using engine::tween::Ease;
using Managers::RendererManager;
using Managers::SkinUnlockManager;

const Templates::Children<BaseUnlock>& BaseUnlock::ChildTable() {
    using C = Templates::Children<BaseUnlock>;
    static const C table{BasePopup::ChildTable(),
                         {C::Required("foreground/decoration1", &BaseUnlock::decoration1),
                          C::Required("foreground/decoration2", &BaseUnlock::decoration2),
                          C::Required("foreground/preview", &BaseUnlock::preview),
                          C::Required("foreground/incentivized", &BaseUnlock::incentivizedButton_),
                          C::Required("foreground/cancel", &BaseUnlock::cancelButton_),
                          C::Required("foreground/free", &BaseUnlock::freeButton_)}};
    return table;
}

void BaseUnlock::Awake() {
    BasePopup::Awake();
    cancelButton_->pointerClick += Bind<&BaseUnlock::OnCancelButtonPressed>(this);
    freeButton_->pointerClick += Bind<&BaseUnlock::OnFreeButtonPressed>(this);
    // The reward arrives as a callback and not as a click, so this button has no pointerClick
    // handler here.
    incentivizedButton_->SetIncentivizedAction([this] { OnRewarded(); });
    // RenderPreview is supplied by the derived template. Calling it from Awake is fine, whereas in
    // a constructor the derived override would not be reached yet.
    RenderPreview();
}

// True for the first answer of a showing only. If cancel is tapped and back is pressed while the
// popup is hiding, the second call gets false and the item is not rejected twice. OnStartShowing
// arms it again.
bool BaseUnlock::TakePress() {
    if (pressed_) return false;
    pressed_ = true;
    return true;
}

// Overridden by the parachute offer, so the answer handlers below may end in a reset request
// instead of a closed popup.
void BaseUnlock::Close() {
    if (Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().CloseCurrentPopup();
}

void BaseUnlock::OnFreeButtonPressed() {
    if (!TakePress()) return;
    Close();
    UnlockItem();
}

void BaseUnlock::OnRewarded() {
    if (!TakePress()) return;
    Close();
    UnlockItem();
}

// Refusing rejects the item before closing, while the two accepting handlers close first and
// unlock afterwards.
void BaseUnlock::OnCancelButtonPressed() {
    if (!TakePress()) return;
    RejectItem();
    Close();
}

bool BaseUnlock::OnBackPressed() {
    // An offer whose show test failed was never seen: it only leaves the stack.
    if (!object().activeInHierarchy()) return BasePopup::OnBackPressed();
    // Back counts as a refusal, even while the cancel button is still hidden. The press is
    // reported as handled also when TakePress has turned it down.
    OnCancelButtonPressed();
    return true;
}

void BaseUnlock::OnStartShowing() {
    BasePopup::OnStartShowing();
    pressed_ = false;
    // Set on each show, so the tag is current even when the popup object is reused.
    incentivizedButton_->SetIncentivizedTag(GetIncentivizedTag());
    foreground->SetScale(0.95f);
    foreground->SetLocalRotation(glm::vec3(0.f, 0.f, -1.f));
    // Scale and tilt are separate sequences so that they overlap: the size settles in 0.8 s, the
    // tilt from -1 to 0 in 1.1 s.
    foreground->Sequence({foreground->Scale(0.8f, 1.f).SetEase(Ease::OutElastic)});
    foreground->Sequence({foreground->RotateLocal(1.1f, 0.f).SetEase(Ease::OutElastic)});
    SpinAndBreathe(decoration1, decoration2);
    Application::Events::UnlockPopupStartShowing.Call();
}

namespace {

// Scaled to half and invisible, in at 0.5 s, then pulsing. Not tappable before it can be seen.
void ComeInAndPulse(Tavrin::Entities::Button& button) {
    button.StopTweens();
    button.Activate();
    button.SetInteractions(false);
    button.SetScale(0.5f);
    button.SetFade(0.f);
    button.Sequence({button.Delay(0.5f, [&button] { button.SetInteractions(true); }),
                     button
                         .Value(0.1f, 0.f, 1.f,
                                [&button](float v) {
                                    // One value drives both: at v = 0.4 the scale is 0.7 and the
                                    // fade 0.4, so size and visibility reach full together.
                                    button.SetScale(0.5f + 0.5f * v);
                                    button.SetFade(v);
                                })
                         .SetEase(Ease::OutSine),
                     button.Scale(0.4f, 0.95f).SetEase(Ease::InOutSine),
                     button.Scale(0.4f, 1.f).SetEase(Ease::InOutSine), button.Loops()});
}

}  // namespace

void BaseUnlock::OnFinishShowing() {
    BasePopup::OnFinishShowing();
    // Both tests must pass: the popup's own rule for its kind and the manager's general one.
    const bool free = IsFreeSkinUnlockAvailable() && SkinUnlockManager<>::IsFreeSkinUnlockAvailable();
    if (free) {
        incentivizedButton_->Deactivate();
        // A free offer shows no cancel button; refusing it is still possible with back.
        cancelButton_->Deactivate();
        ComeInAndPulse(*freeButton_);
    } else {
        freeButton_->Deactivate();
        ComeInAndPulse(*incentivizedButton_);
        // The lambda captures through this reference, which names the button itself, so it stays
        // valid after the method returns.
        Tavrin::Entities::Button& cancel = *cancelButton_;
        cancel.StopTweens();
        cancel.Activate();
        cancel.SetInteractions(false);
        cancel.SetFade(0.f);
        // Cancel appears well after the main button: tappable from 2 s, when its fade begins, and
        // fully visible at 2.5 s. The main button already takes taps at 0.5 s.
        cancel.Sequence({cancel.Delay(2.f, [&cancel] { cancel.SetInteractions(true); }),
                         cancel.Fade(0.5f, 1.f).SetEase(Ease::OutCubic)});
    }
    Application::Events::UnlockPopupFinishShowing.Call();
}

void BaseUnlock::OnStartHiding() {
    BasePopup::OnStartHiding();
    Application::Events::UnlockPopupStartHiding.Call();
}

void BaseUnlock::OnFinishHiding() {
    BasePopup::OnFinishHiding();
    Application::Events::UnlockPopupFinishHiding.Call();
}

// The delegate captures the widget pointer and not the popup. The target and the texture are
// looked up whenever the delegate runs, not when it is set in Awake.
template <class T>
void Unlock<T>::RenderPreview() {
    Entities::RendererPreview* widget = preview;
    widget->SetRenderDelegate([widget]() -> std::shared_ptr<Entities::RendererPreview::Renderer> {
        // Nothing to show without a target (every skin of the kind owned).
        if (!SkinUnlockManager<T>::IsUnlockInProgress()) return nullptr;
        return RendererManager::RenderUnlock<T>(widget->GetTexture());
    });
}

bool UnlockGlider::IsShowAvailable() {
    // The target must be complete and the game in its finish state; either one missing keeps the
    // offer from showing.
    return SkinUnlockManager<Items::GliderSkin>::IsUnlockAvailable() &&
           Managers::StatesManager::IsGlobalStateFinish();
}

bool UnlockJetpack::IsShowAvailable() {
    return SkinUnlockManager<Items::JetPackSkin>::IsUnlockAvailable() &&
           Managers::StatesManager::IsGlobalStateFinish();
}

// Unlike the other two offers, this one does not ask for the finish state.
bool UnlockParachute::IsShowAvailable() {
    return SkinUnlockManager<Items::ParachuteSkin>::IsUnlockAvailable();
}

// If the player's start vehicle is a parachute, a reset is requested in place of closing through
// the state machine. This holds for refusing as well as accepting, since all answers end in Close.
void UnlockParachute::Close() {
    if (Managers::CharactersManager::IsPlayerStartVehicle(Settings::CharacterVehicleType::Parachute))
        Application::Events::RequestCustomReset(0.f);
    else
        BaseUnlock::Close();
}

// The template's member is defined in this source file, so it has to be instantiated here for
// other files to link against it. A new skin kind needs another line.
template class Unlock<Items::GliderSkin>;
template class Unlock<Items::JetPackSkin>;
template class Unlock<Items::ParachuteSkin>;

}  // namespace Tavrin::Application::Popups
