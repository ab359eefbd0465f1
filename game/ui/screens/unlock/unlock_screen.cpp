/*
 * Presents a newly unlocked skin full screen and passes the claim on when the player taps. An
 * ItemUnlocked event stores the item, and the skin kind's subclass checks with a dynamic_cast
 * whether it is the one to open. The claim button either hides the screen at once or, in the menu
 * for a screen that asks for it, requests a reset and leaves the hiding to the Reset event. Two
 * flags carry that choice from the tap to the hide hooks, which report each stage through
 * application events.
 */
#include "game/ui/screens/unlock/unlock_screen.h"

#include "engine/tween/ease.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/popups/unlock/unlock_decorations.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Screens {

using engine::tween::Ease;

const Templates::Children<BaseUnlockScreen>& BaseUnlockScreen::ChildTable() {
    using C = Templates::Children<BaseUnlockScreen>;
    static const C table{C::Required("preview", &BaseUnlockScreen::preview),
                         C::Required("foreground", &BaseUnlockScreen::foreground),
                         C::Required("decorationLights1", &BaseUnlockScreen::decorationLights1),
                         C::Required("decorationLights2", &BaseUnlockScreen::decorationLights2),
                         C::Required("decorationStar", &BaseUnlockScreen::decorationStar),
                         C::Required("textContinue", &BaseUnlockScreen::textContinue),
                         C::Required("claim", &BaseUnlockScreen::claimButton)};
    return table;
}

void BaseUnlockScreen::Awake() {
    Screen::Awake();
    claimButton->pointerClick += Bind<&BaseUnlockScreen::OnClaimButtonPressed>(this);
}

void BaseUnlockScreen::Subscribe() {
    Screen::Subscribe();
    Connect(Events::Reset, Bind<&BaseUnlockScreen::OnReset>(this));
    Connect(Events::ItemUnlocked, Bind<&BaseUnlockScreen::OnItemUnlocked>(this));
}

bool BaseUnlockScreen::IsPresentationEnabled() {
    return Managers::SettingsManager::settings().isUnlockPresentationEnabled;
}

// The item is stored before the checks because IsItemConditionPassed reads it, so it changes even
// when this screen stays shut.
void BaseUnlockScreen::OnItemUnlocked(ItemData data) {
    item = &Managers::ItemsManager::GetItem(data);
    if (!IsPresentationEnabled() || !IsItemConditionPassed()) return;
    SetPreview();
    Show();
}

void BaseUnlockScreen::OnReset() {
    if (isHideWhenResetNeeded) Hide();
}

void BaseUnlockScreen::OnClaimButtonPressed() {
    // The flag stays set from the reset request until hiding starts, so a second tap in between
    // cannot request another reset.
    if (isHideAnimationRunning() || isHideWhenResetNeeded) return;
    if (Managers::StatesManager::IsUIStateMenu() && IsResetWhenMenuNeeded()) {
        isHideWhenResetNeeded = true;
        Application::Events::RequestCustomReset(0.f);
        return;
    }
    // Set before Hide because OnFinishHiding reads it to decide whether to raise ItemClaimed.
    claimRaised_ = true;
    Hide();
}

void BaseUnlockScreen::OnStartShowing() {
    Screen::OnStartShowing();
    claimRaised_ = false;
    Popups::SpinAndBreathe(decorationLights1, decorationLights2);
    foreground->SetFade(1.f);
    // The flash starts fully opaque, holds for 0.1 and fades over 0.1, so it is gone at 0.2.
    foreground->Sequence({foreground->Delay(0.1f), foreground->Fade(0.1f, 0.f)});
    Tavrin::Entities::Text& text = *textContinue;
    text.StopTweens();
    text.SetFade(0.f);
    text.SetScale(0.f);
    text.Sequence({text.Delay(0.5f,
                              [&text] {
                                  text.SetFade(1.f);
                                  text.SetScale(0.8f);
                              }),
                   text.Scale(0.2f, 1.f).SetEase(Ease::OutCirc)});
    // The pulse waits 0.7 so that it starts as the entrance above ends (0.5 delay plus 0.2
    // scaling); an earlier start would have two tweens writing the same scale.
    text.Sequence({text.Delay(0.7f), text.Scale(0.4f, 0.9f).SetEase(Ease::InOutSine),
                   text.Scale(0.4f, 1.f).SetEase(Ease::InOutSine), text.Loops()});
    Application::Events::UnlockScreenStartShowing.Call();
}

void BaseUnlockScreen::OnFinishShowing() {
    Screen::OnFinishShowing();
    Application::Events::UnlockScreenFinishShowing.Call();
}

void BaseUnlockScreen::OnStartHiding() {
    Screen::OnStartHiding();
    // Cleared here so that the next showing accepts a claim again and a later Reset does not hide
    // it.
    isHideWhenResetNeeded = false;
    Application::Events::UnlockScreenStartHiding.Call();
}

void BaseUnlockScreen::OnFinishHiding() {
    Screen::OnFinishHiding();
    Application::Events::UnlockScreenFinishHiding.Call();
    // Only the player's own claim hands the item on; a reset's hide does not.
    if (claimRaised_) {
        claimRaised_ = false;
        Application::Events::ItemClaimed.Call();
    }
}

// Call this only after IsItemConditionPassed, as OnItemUnlocked does, because the delegate
// dereferences the cast result. It captures that pointer rather than reading `item`, which a later
// unlock may replace.
template <class T>
void Unlock<T>::SetPreview() {
    Entities::RendererPreview* widget = preview;
    const T* shown = dynamic_cast<const T*>(item);
    widget->SetRenderDelegate(
        [widget, shown] { return Managers::RendererManager::RenderUnlock<T>(widget->GetTexture(), *shown); });
}

// SetPreview is defined in this source file, so each skin kind used by a screen needs its
// instantiation here; a new kind without one would fail to link.
template class Unlock<Items::GliderSkin>;
template class Unlock<Items::JetPackSkin>;
template class Unlock<Items::ParachuteSkin>;

}  // namespace Tavrin::Application::Screens
