/*
 * Runs the panels at the end of a race: the place, the unlock bars, the coins and the buttons that
 * pay out and leave the level. Finish plays the timed entrance and holds the payout path, in which
 * a handler takes the press, pays through CurrencyManager and calls Close. FinishButtons picks the
 * buttons once the panel is fully shown, putting a pending unlock offer before a chest and a chest
 * before the regular buttons; Succeed and Fail supply the choices and delays. Reward shows the
 * level's coins and shares the node that Finish pays them towards. The pressed_ flag keeps one
 * result from being paid twice, so a new payout path must go through TakePress.
 */
#include "game/ui/panels/finish/finish.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/advertising.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/tools.h"
#include "game/ui/controllers/game_facts.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/kit/incentivized_button.h"
#include "game/ui/popups/unlock/unlock_element.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"

namespace Tavrin::Application::Panels {

using Controllers::Facts;
using Controllers::PopIn;
using engine::tween::Ease;
using Managers::CurrencyManager;

namespace {

// A ready skin unlock holds the buttons back until its offer has closed; with no offer popup to
// open, nothing would ever release them, so then it holds nothing back.
bool UnlockOfferPending() {
    if (!Facts().anyUnlockAvailable() || !Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        return false;
    auto& machine = Tavrin::Controllers::BaseUIStateMachine::GetInstance();
    // One offer with a screen is enough. ContainsState is asked first, so GetState is called just
    // for states the machine has.
    for (std::string_view offer : {"UnlockGlider", "UnlockJetpack"})
        if (machine.ContainsState(offer) && machine.GetState(offer).screen != nullptr) return true;
    return false;
}

void StartUnlockAnimation(Tavrin::Entities::Node& bar) {
    // A bar that does not implement the interface simply pops in without filling.
    if (auto* element = dynamic_cast<Entities::IUnlockableElement*>(&bar)) element->StartAnimation();
}

Tavrin::Entities::Node& CoinsTarget(Tavrin::Entities::Node& fallback) {
    // Reward sets the shared node when it wakes and clears it when destroyed; outside that time
    // the coins go to the caller's own node.
    return Reward::currencyAnimationNode != nullptr ? *Reward::currencyAnimationNode : fallback;
}

// The counter rule of the rewarded offer: every n-th won level. An "every" of 0 (or less) never
// offers by the counter, instead of taking a remainder by zero.
bool IsCounterOfferDue(int succeeds, float every) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(every > 0.f)) return false;
    // With every = 3, 6 wins leave 0 and the offer is due, while 7 leave 1 and it is not. Zero
    // wins also leave 0.
    return std::fmod(static_cast<float>(succeeds), every) == 0.f;
}

}  // namespace

// ---- Finish --------------------------------------------------------------------------------

const Templates::Children<Finish>& Finish::ChildTable() {
    using C = Templates::Children<Finish>;
    // Built on the first call and shared by all Finish panels, which works because it holds member
    // pointers rather than objects.
    static const C table{C::Required("position/value", &Finish::textPosition_),
                         C::Required("position/prefix", &Finish::textPositionPrefix_),
                         C::Required("background", &Finish::background_),
                         C::Required("position", &Finish::containerPosition_),
                         C::Required("unlocks/unlockGlider", &Finish::containerUnlockGlider_),
                         C::Required("unlocks/unlockJetpack", &Finish::containerUnlockJetpack_),
                         C::Required("buttons/currency", &Finish::currencyButton_),
                         C::Required("buttons/chest", &Finish::chestButton_),
                         C::Required("buttons/collect", &Finish::collectButton_),
                         C::Required("buttons/cancel", &Finish::cancelButton_),
                         C::Required("buttons/chest/preview", &Finish::chestButtonPreview_)};
    return table;
}

void Finish::Awake() {
    Panel::Awake();
    // The kit's rewarded button shows the video itself and pays through its action; a plain one
    // asks the facade here.
    if (auto* rewarded = dynamic_cast<Entities::IncentivizedButton*>(currencyButton_)) {
        // This path does not go through OnCurrencyButtonPressed, so the press is first taken in
        // PayRewarded, after the video.
        rewarded->SetIncentivizedTag(kRewardedTag);
        rewarded->SetIncentivizedAction([this] { PayRewarded(); });
    } else {
        currencyButton_->pointerClick += Bind<&Finish::OnCurrencyButtonPressed>(this);
    }
    chestButton_->pointerClick += Bind<&Finish::OnChestButtonPressed>(this);
    // The preview is copied into a local because the lambda captures it by value and is called
    // later.
    if (Entities::RendererPreview* preview = chestButtonPreview_)
        preview->SetRenderDelegate(
            [preview] { return Managers::RendererManager::RenderChestTop(preview->GetTexture()); });
    collectButton_->pointerClick += Bind<&Finish::OnCollectButtonPressed>(this);
    cancelButton_->pointerClick += Bind<&Finish::OnCancelButtonPressed>(this);
}

void Finish::Subscribe() {
    Panel::Subscribe();
    // Every unlock event and the handler of the same name.
    using E = Application::Events;
    Connect(E::UnlockPopupStartShowing, Bind<&Finish::OnUnlockPopupStartShowing>(this));
    Connect(E::UnlockPopupFinishHiding, Bind<&Finish::OnUnlockPopupFinishHiding>(this));
    Connect(E::UnlockScreenStartShowing, Bind<&Finish::OnUnlockScreenStartShowing>(this));
    Connect(E::UnlockScreenFinishShowing, Bind<&Finish::OnUnlockScreenFinishShowing>(this));
    Connect(E::UnlockScreenFinishHiding, Bind<&Finish::OnUnlockScreenFinishHiding>(this));
}

void Finish::OnStartShowing() {
    Panel::OnStartShowing();
    // A panel shown again must accept a press, since the last one may have left the flag set.
    pressed_ = false;
    // The times below are offsets from d. With d = 0 the background fades from 0.2 to 0.7 seconds,
    // the place pops at 0.5, the glider bar starts filling at 1.2 and the jetpack bar at 1.4. The
    // progress is rewound at 1.5, after both fills have started; rewinding sooner could take away
    // what they are about to animate.
    const float d = GetElementsAnimationDelay();
    const int place = Facts().playerPosition();
    textPosition_->SetText(std::to_string(place));
    textPositionPrefix_->SetText(Tools::GetRacePositionPrefix(place));
    spdlog::debug("finish panel: shows place {}", place);
    background_->SetFade(0.f);
    background_->Sequence(
        {background_->Delay(d + 0.2f), background_->Fade(0.5f, 0.7f).SetEase(Ease::InCirc)});
    PopIn(*containerPosition_, d + 0.5f, 0.5f);
    // Each bar fills once it has popped in.
    Tavrin::Entities::Node& gliderBar = *containerUnlockGlider_;
    PopIn(gliderBar, d + 0.7f, 0.5f);
    // 1.2 is the pop's start, 0.7, plus its length, 0.5; change the three together.
    gliderBar.Sequence({gliderBar.Delay(d + 1.2f, [&gliderBar] { StartUnlockAnimation(gliderBar); })});
    // The fade leads the scale by a tenth of a second.
    Tavrin::Entities::Node& bar = *containerUnlockJetpack_;
    // Hidden right away, because the sequences below do not touch the bar until their delays have
    // passed.
    bar.SetFade(0.f);
    bar.SetScale(0.f);
    const auto pop = engine::tween::EaseParams::Elastic(0.f, 0.2f);
    // The fade runs from 0.8 to 1.3 seconds and the scale from 0.9 to 1.4, each jumping from 0 to
    // 0.8 and then easing to 1. The fill hangs on the scale's end, which is the later of the two.
    bar.Sequence(
        {bar.Delay(d + 0.8f, [&bar] { bar.SetFade(0.8f); }),
         bar.Value(0.5f, 0.8f, 1.f, [&bar](float v) { bar.SetFade(v); }).SetEase(Ease::OutElastic, pop)});
    bar.Sequence(
        {bar.Delay(d + 0.9f, [&bar] { bar.SetScale(0.8f); }),
         bar.Value(0.5f, 0.8f, 1.f, [&bar](float v) { bar.SetScale(v); }).SetEase(Ease::OutElastic, pop),
         bar.Finish([&bar] { StartUnlockAnimation(bar); })});
    // The next finish animates only the progress added after this one.
    Sequence({Delay(d + 1.5f, [] { Facts().rewindUnlockProgress(); })});
}

template <class F>
void Finish::ForEachUnlockElement(F&& fn) {
    // Nodes without the interface are passed over, so fn needs no check of its own.
    ForEachBelow(false, true, [&fn](Tavrin::Entities::Node& node) {
        if (auto* element = dynamic_cast<Entities::IUnlockableElement*>(&node)) fn(*element);
    });
}

void Finish::SetSpeedBelow(float speed) {
    ForEachBelow(true, true, [speed](Tavrin::Entities::Node& node) { node.SetTweensSpeed(speed); });
}

void Finish::PauseUnlockAnimations() {
    // Speed 0 holds the tweens in place without ending them, so their finish callbacks wait too.
    // The unlock elements are then told separately to pause their own animation.
    SetSpeedBelow(0.f);
    ForEachUnlockElement([](Entities::IUnlockableElement& element) { element.PauseAnimation(); });
}

void Finish::ResumeUnlockAnimations() {
    // Sets the speed to 1 whatever it was before the pause.
    SetSpeedBelow(1.f);
    ForEachUnlockElement([](Entities::IUnlockableElement& element) { element.ResumeAnimation(); });
}

void Finish::HideButtons() {
    for (Tavrin::Entities::Button* button : {currencyButton_, chestButton_, collectButton_, cancelButton_})
        if (button) {
            // Stopping first drops the pending callback that would make the hidden button
            // tappable, as well as the chest's endless pulse.
            button->StopTweens();
            button->Deactivate();
        }
}

// Not tappable before it can be seen: a tap on the invisible button would pay early.
static void PopButtonIn(Tavrin::Entities::Button& button, float delay) {
    button.Activate();
    button.SetInteractions(false);
    PopIn(button, delay, 0.2f);
    // Taps are accepted from the moment the pop begins, not 0.2 seconds later when it ends.
    button.Sequence({button.Delay(delay, [&button] { button.SetInteractions(true); })});
}

void Finish::ShowCurrencyButton(float delay) {
    PopButtonIn(*currencyButton_, delay);
}

void Finish::ShowCollectButton(float delay) {
    PopButtonIn(*collectButton_, delay);
}

void Finish::ShowChestButton(float delay) {
    PopButtonIn(*chestButton_, delay);
    Tavrin::Entities::Button& chest = *chestButton_;
    // The extra 0.2 seconds let the pop finish first, so the pulse begins from full size: down to
    // 0.95, back to 1, then again.
    chest.Sequence({chest.Delay(delay + 0.2f), chest.Scale(0.4f, 0.95f).SetEase(Ease::InOutSine),
                    chest.Scale(0.4f, 1.f).SetEase(Ease::InOutSine), chest.Loops()});
}

void Finish::ShowCancelButton(float delay) {
    Tavrin::Entities::Button& cancel = *cancelButton_;
    cancel.Activate();
    cancel.SetInteractions(false);
    cancel.SetFade(0.f);
    // Tappable as soon as the fade begins, half a second before the button is fully visible.
    cancel.Sequence({cancel.Delay(delay, [&cancel] { cancel.SetInteractions(true); }),
                     cancel.Fade(0.5f, 1.f).SetEase(Ease::OutCubic)});
}

// The gate for the button actions: the first caller gets true and locks all four buttons, and
// later callers get false and must do nothing until ReleasePress.
bool Finish::TakePress() {
    if (pressed_) return false;
    pressed_ = true;
    for (Tavrin::Entities::Button* button : {currencyButton_, chestButton_, collectButton_, cancelButton_})
        if (button) button->SetInteractions(false);
    return true;
}

void Finish::ReleasePress() {
    pressed_ = false;
    // Hidden buttons are left out; the Show methods switch their taps on when they appear.
    for (Tavrin::Entities::Button* button : {currencyButton_, chestButton_, collectButton_, cancelButton_})
        if (button && button->object().activeSelf()) button->SetInteractions(true);
}

void Finish::CollectCurrency() {
    CurrencyManager::CollectLevelPayout(Facts().currencyMultiplier(), CoinsTarget(*this));
}

void Finish::Close() {
    // Both callers pay before they come here. The reset is requested with 1 when the level's value
    // is above zero and with 0 otherwise.
    Interstitial::Show(kInterstitialTag);
    Application::Events::RequestCustomReset(CurrencyManager::GetValueDuringLevel() > 0 ? 1.f : 0.f);
}

void Finish::OnCollectButtonPressed() {
    if (!TakePress()) return;
    CollectCurrency();
    Close();
}

void Finish::OnCancelButtonPressed() {
    // Declining the offer still pays the level's own coins, by the same path as collecting.
    OnCollectButtonPressed();
}

void Finish::OnCurrencyButtonPressed() {
    if (!TakePress()) return;
    // The press stays taken while the video plays. It has to be released before PayRewarded, which
    // takes it again itself and would otherwise return without paying.
    Incentivized::Show(kRewardedTag, [this](bool rewarded) {
        // A failed or skipped video pays nothing and gives the buttons back.
        ReleasePress();
        if (rewarded) PayRewarded();
    });
}

void Finish::PayRewarded() {
    // A collect or cancel tapped while the video played has paid already.
    if (!TakePress()) return;
    {
        // The bonus and the level's coins (a lost level pays them now) in one write.
        Tavrin::Managers::StorageManager::Transaction payout;
        // The bonus is added as it is, with any fraction cut off by the cast; the multiplier
        // applies to the level's payout alone.
        CurrencyManager::AddWithAnimation(static_cast<int>(kRewardedExtraCoins), CoinsTarget(*this));
        CollectCurrency();
    }
    // Outside the block on purpose: the transaction has ended by the time the ad and the reset are
    // asked for.
    Close();
}

// ---- FinishButtons -------------------------------------------------------------------------

void FinishButtons::OnFinishShowing() {
    Finish::OnFinishShowing();
    // Clears the row before choosing, so a button left from an earlier show does not stay beside
    // the new ones.
    HideButtons();
    UpdateButtons(true);
}

void FinishButtons::UpdateButtons(bool isDelayNeeded) {
    if (UnlockOfferPending()) {
        // No button is shown in this case; the two FinishHiding handlers below see the flag and
        // call this again once the offer has closed.
        isUpdateButtonsNeeded = true;
    } else if (Facts().chestAvailable()) {
        ShowChestButton(GetChestButtonDelay(isDelayNeeded));
    } else {
        isUpdateButtonsNeeded = false;
        ShowRegularButtons(isDelayNeeded);
    }
}

void FinishButtons::OnChestButtonPressed() {
    if (!TakePress()) return;
    if (Tavrin::Controllers::BaseUIStateMachine::HasInstance())
        Tavrin::Controllers::BaseUIStateMachine::GetInstance().ShowPopup("Chest");
    // Behind the chest room the chest gives way to the regular buttons.
    Sequence({Delay(1.f, [this] {
        // The order matters: the chest is inactive before ReleasePress, which would otherwise make
        // it tappable again, and the press is released before the regular buttons appear, since
        // their handlers would refuse a tap while it is held.
        if (chestButton()) {
            chestButton()->StopTweens();
            chestButton()->Deactivate();
        }
        ReleasePress();
        ShowRegularButtons(false);
    })});
}

void FinishButtons::OnUnlockPopupFinishHiding() {
    Finish::OnUnlockPopupFinishHiding();
    // No delay this time, as the panel's entrance has already played. The flag limits this to
    // buttons that were held back.
    if (isUpdateButtonsNeeded) UpdateButtons(false);
}

void FinishButtons::OnUnlockScreenFinishHiding() {
    Finish::OnUnlockScreenFinishHiding();
    if (isUpdateButtonsNeeded) UpdateButtons(false);
}

// ---- Succeed and Fail ----------------------------------------------------------------------

float Succeed::GetChestButtonDelay(bool isDelayNeeded) {
    // After an unlock offer there is no entrance left to wait for, so the chest comes at once.
    return isDelayNeeded ? GetElementsAnimationDelay() + 1.f : 0.f;
}

bool Succeed::IsShowAvailable() {
    return Facts().levelSucceed();
}

void Succeed::ShowRegularButtons(bool isDelayNeeded) {
    const float d = GetElementsAnimationDelay();
    // A win without coins has nothing to collect, so it gets the rewarded offer even when the
    // counter says no. The cancel button follows the offer by one second in both cases: d + 1 and
    // d + 2 with the delay, 0 and 1 without.
    if (CurrencyManager::GetValueDuringLevel() <= 0 ||
        IsCounterOfferDue(Facts().levelSucceeds(), Facts().currencyButtonEvery())) {
        ShowCurrencyButton(isDelayNeeded ? d + 1.f : 0.f);
        ShowCancelButton(isDelayNeeded ? d + 2.f : 1.f);
    } else {
        ShowCollectButton(isDelayNeeded ? d + 1.f : 0.f);
    }
}

float Fail::GetChestButtonDelay(bool /*isDelayNeeded*/) {
    return 1.f;
}

bool Fail::IsShowAvailable() {
    return !Facts().levelSucceed();
}

void Fail::ShowRegularButtons(bool /*isDelayNeeded*/) {
    // A loss gets the offer whatever the counter says and has no collect button; cancel is the way
    // to take the lost level's coins without a video.
    ShowCurrencyButton(1.f);
    ShowCancelButton(2.f);
}

// ---- Reward --------------------------------------------------------------------------------

const Templates::Children<Reward>& Reward::ChildTable() {
    using C = Templates::Children<Reward>;
    // The coins target is the one optional child; Awake falls back to the panel itself when it is
    // absent.
    static const C table{C::Required("container/coins", &Reward::textCurrency_),
                         C::Required("container/multiplier", &Reward::textMultiplier_),
                         C::Required("container/separator", &Reward::separator_),
                         C::Required("container", &Reward::container_),
                         C::Optional("container/coinsTarget", &Reward::coinsTarget_)};
    return table;
}

void Reward::Awake() {
    Panel::Awake();
    // This pointer is shared by all Reward panels, so the last one to wake decides where the coins
    // go.
    currencyAnimationNode = coinsTarget_ != nullptr ? coinsTarget_ : this;
}

void Reward::Subscribe() {
    Panel::Subscribe();
    using E = Application::Events;
    // Pauses are not counted: a repeated one changes nothing, and the first FinishHiding event
    // sets the container going again.
    Connect(E::UnlockPopupStartShowing, Bind<&Reward::PauseContainer>(this));
    Connect(E::UnlockScreenStartShowing, Bind<&Reward::PauseContainer>(this));
    Connect(E::UnlockScreenFinishShowing, Bind<&Reward::PauseContainer>(this));
    Connect(E::UnlockPopupFinishHiding, Bind<&Reward::ResumeContainer>(this));
    Connect(E::UnlockScreenFinishHiding, Bind<&Reward::ResumeContainer>(this));
}

void Reward::OnDestroy() {
    Unsubscribe();
    // Cleared only when it points into this panel, so a target set by another Reward survives.
    // Left in place, it would dangle and CoinsTarget would hand it out.
    if (currencyAnimationNode != nullptr && currencyAnimationNode->object().IsChildOf(&object()))
        currencyAnimationNode = nullptr;
    // Covers the fallback from Awake, where the target is the panel itself.
    if (currencyAnimationNode == this) currencyAnimationNode = nullptr;
    Panel::OnDestroy();
}

void Reward::OnStartShowing() {
    Panel::OnStartShowing();
    const bool won = Facts().levelSucceed();
    const int coins = CurrencyManager::GetValueDuringLevel();
    Tavrin::Entities::Node& c = *container_;
    c.SetFade(0.f);
    c.SetScale(0.f);
    // The wait is 2.1 seconds after a win and 0.6 after a loss. One value then drives fade and
    // scale together, so the container appears at 0.8 and reaches 1 in 0.2 seconds.
    c.Sequence({c.Delay(won ? 2.1f : 0.6f), c.Value(0.2f, 0.8f, 1.f, [&c](float v) {
                                                 c.SetFade(v);
                                                 c.SetScale(v);
                                             }).SetEase(Ease::OutCirc)});
    // These are the coins before the multiplier, which is shown beside them.
    textCurrency_->SetText(Tools::ShortenNumber(static_cast<float>(coins)));
    // A lost level pays its coins times the multiplier too (the score upgrade's): the panel says so
    // whenever that changes what is paid, so every coin added is one the player was shown.
    const bool showMultiplier = coins >= 1 && (won || Facts().currencyMultiplier() != 1.f);
    // The casts give the two members, which have different types, the one type the list needs.
    for (Tavrin::Entities::Node* node : {static_cast<Tavrin::Entities::Node*>(separator_),
                                         static_cast<Tavrin::Entities::Node*>(textMultiplier_)})
        if (node) showMultiplier ? node->Activate() : node->Deactivate();
    if (showMultiplier) {
        char text[16];
        // Keeps one decimal, so 2 reads "2.0" and 1.5 reads "1.5"; snprintf cuts a longer text to
        // the buffer instead of writing past it.
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(Facts().currencyMultiplier()));
        const std::string values[] = {text};
        textMultiplier_->SetData(values);
    }
}

void Reward::PauseContainer() {
    // Holds the coins' entrance where it is, its opening wait included, while an unlock popup or
    // screen is up.
    container_->SetTweensSpeed(0.f);
}

void Reward::ResumeContainer() {
    container_->SetTweensSpeed(1.f);
}

}  // namespace Tavrin::Application::Panels
