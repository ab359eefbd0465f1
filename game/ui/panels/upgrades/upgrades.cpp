/*
 * Sells upgrade levels on cards and slides the panel of cards in and out. A card works out which
 * of three states fits its free offer and the player's balance, and its state machine moves there
 * by name: the state left fades its button out and the state entered pops its own in. Taps on the
 * free and paid buttons go through the card to the running state, while a watched ad calls the
 * card directly; all three end in ShowUpgraded, which refreshes the texts and picks the state
 * again. Reset starts the machine and Refresh moves it on, so a card needs a Reset when it
 * appears.
 */
#include "game/ui/panels/upgrades/upgrades.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <typeindex>

#include "engine/fx/particle_system.h"
#include "engine/tween/ease.h"
#include "framework/core/saturating.h"
#include "framework/directors/director.h"
#include "framework/entities/button.h"
#include "framework/entities/ref.h"
#include "framework/entities/text.h"
#include "framework/managers/storage_manager.h"
#include "framework/templates/children.h"
#include "framework/templates/component_types.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/tools.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/kit/incentivized_button.h"
#include "game/ui/panels/menu/menu_facts.h"
#include "game/world/entities/entity_types.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

namespace {

using engine::tween::Ease;
using Managers::CurrencyManager;
using Tavrin::Entities::Button;
using Tavrin::Managers::StorageManager;

using Entry = StateEntry<UpgradesElement::UpgradesElementState>;
// GetActualState refers to these states by name, so a state added here also needs its name
// returned there.
constexpr Entry kStates[] = {Entry::Of<UpgradesElement::Free>(), Entry::Of<UpgradesElement::Incentivized>(),
                             Entry::Of<UpgradesElement::Normal>()};

// Entry and exit share this time and start together, so a swap of buttons has finished on screen
// long before the tap guard ends.
constexpr float kPopTime = 0.1f;
constexpr float kPopScale = 0.5f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 0.2f;
// The gain label slides from here to kNextTextX, 40 units to the right.
constexpr float kNextTextStartX = 20.f;
// Seconds a button that took another's place waits before it takes taps: longer than a double tap.
constexpr float kTapGuard = 0.35f;

// A value in percent as the card shows it, whole and held to the int range.
int RoundedPercent(double percent) {
    // NaN has to go first: std::clamp would hand it on, and std::llround has no defined result for
    // it.
    if (std::isnan(percent)) return 0;
    // The bounds lie just inside the 64-bit range, so llround has a result it can represent before
    // the value is narrowed to int. 12.5 becomes 13, as halves round away from zero.
    return SaturatingInt(std::llround(std::clamp(percent, -9e18, 9e18)));
}

// The loaded upgrade of the class the template names, or null.
Managers::BaseUpgrade* FindUpgrade(std::string_view name) {
    using namespace Managers;
    // Ties the name a template writes to the type the manager is asked for. An upgrade class
    // missing from the list below cannot be sold on a card.
    struct Kind {
        std::string_view name;
        std::type_index type;
    };
    const Kind kinds[] = {{BoostUpgrade::kQualifiedName, typeid(BoostUpgrade)},
                          {ScoreUpgrade::kQualifiedName, typeid(ScoreUpgrade)},
                          {SpeedUpgrade::kQualifiedName, typeid(SpeedUpgrade)}};
    for (const Kind& kind : kinds) {
        if (kind.name != name) continue;
        // Reached once a name has matched, so an unknown name gives null without setting the
        // manager up.
        UpgradesManager::EnsureInitialized();
        try {
            // The card keeps this address, so the upgrade must stay where it is for as long as the
            // card uses it.
            return &UpgradesManager::GetUpgrade(kind.type);
        } catch (const std::out_of_range&) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

const engine::data::FieldTable<UpgradesElement::Values>& UpgradesElement::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"upgrade", &Values::upgrade}};
    return table;
}

// A new name also drops the remembered lookup; otherwise upgrade() would go on returning the
// upgrade of the former name.
void UpgradesElement::ApplyValues(const Values& values) {
    upgradeName = values.upgrade;
    upgradeLooked_ = false;
    upgrade_ = nullptr;
}

UpgradesElement::UpgradesElement() = default;
UpgradesElement::~UpgradesElement() = default;

// Builds the machine on first use, with this card as the host that the states reach through their
// host pointer.
UpgradesElement::Machine& UpgradesElement::states() {
    if (!states_)
        states_ = std::make_unique<Machine>(this, StateTables<UpgradesElementState>{},
                                            StateTables<UpgradesElementState>{kStates});
    return *states_;
}

// Looks at states_ directly, because a question about the name must not build the machine the way
// states() does.
std::string_view UpgradesElement::currentStateName() const {
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

// Looks the name up once and remembers a failure too, so a bad template logs one error per applied
// name instead of one at each refresh.
Managers::BaseUpgrade* UpgradesElement::upgrade() {
    if (!upgradeLooked_) {
        upgradeLooked_ = true;
        upgrade_ = FindUpgrade(upgradeName);
        if (upgrade_ == nullptr)
            spdlog::error("Upgrade card <b>{}</b>: field <b>upgrade</b> names no loaded upgrade (\"{}\").",
                          object().name(), upgradeName);
    }
    return upgrade_;
}

// The key is the prefix followed by the upgrade's full name, so cards that sell the same upgrade
// share one stored offer, and a renamed class starts with a fresh one.
std::string UpgradesElement::freeStateKey() const {
    std::string key(kFreeStateKey);
    key += upgradeName;
    return key;
}

const Templates::Children<UpgradesElement>& UpgradesElement::ChildTable() {
    using C = Templates::Children<UpgradesElement>;
    // The price hangs under the paid button, so it comes and goes with that button.
    static const C table{C::Required("buttonIncentivized", &UpgradesElement::buttonIncentivized),
                         C::Required("buttonNormal", &UpgradesElement::buttonNormal),
                         C::Required("buttonFree", &UpgradesElement::buttonFree),
                         C::Required("buttonNormal/textCost", &UpgradesElement::textCost),
                         C::Required("textProgressCurrent", &UpgradesElement::textProgressCurrent),
                         C::Required("textProgressNext", &UpgradesElement::textProgressNext)};
    return table;
}

void UpgradesElement::Awake() {
    Node::Awake();
    // Unlike the children in the table, an effect may be absent: the pointer stays null and Play
    // skips it.
    const auto particles = [this](std::string_view path) -> engine::fx::ParticleSystem* {
        engine::SceneObject* found = object().FindChild(path);
        return found != nullptr ? found->GetComponent<engine::fx::ParticleSystem>() : nullptr;
    };
    particleSystemFree = particles("particles/free");
    particleSystemNormal = particles("particles/normal");
    particleSystemIncentivized = particles("particles/incentivized");
    particleSystemConfetti = particles("particles/confetti");
    particleSystemGlow = particles("particles/glow");
    // Each button answers for its own state only: a tap that lands while another state has taken
    // over (a double tap on free) must not buy the next level.
    buttonFree->pointerClick += Bind<&UpgradesElement::OnFreePressed>(this);
    buttonNormal->pointerClick += Bind<&UpgradesElement::OnNormalPressed>(this);
    // The name must have been applied before Awake for the button to get the tag of the upgrade it
    // sells.
    if (Managers::BaseUpgrade* sold = upgrade())
        buttonIncentivized->SetIncentivizedTag(sold->incentivizedTag);
    // The reward arrives later, perhaps after the card is gone, so the action holds a Ref and
    // resolves it when called instead of capturing this.
    buttonIncentivized->SetIncentivizedAction([self = Tavrin::Entities::Ref<UpgradesElement>(*this)] {
        if (UpgradesElement* card = self.Get()) card->OnIncentivizedWatched();
    });
}

void UpgradesElement::Subscribe() {
    Node::Subscribe();
    // A change of balance can carry the card across its price in either direction, so each one
    // picks the state anew.
    Connect(Application::Events::CurrencyChanged, Bind<&UpgradesElement::OnCurrencyChanged>(this));
}

void UpgradesElement::OnApplicationLoaded() {
    Node::OnApplicationLoaded();
    // The offer flag starts as false, so a state picked before this would pass over a free
    // upgrade.
    Load();
}

void UpgradesElement::OnEnable() {
    Node::OnEnable();
    // Before the director reports the first reset this does nothing, and the panel resets the
    // cards itself as it shows.
    if (Directors::Director::IsApplicationStartedAndReset()) Reset();
}

void UpgradesElement::Load() {
    const bool offered = Managers::SettingsManager::settings().isFreeUpgradesEnabled;
    // The setting is just the default for a card with nothing stored. Once Save has written the
    // flag the stored value wins, so a spent offer stays spent while the setting is on.
    isFreeStateAvailable = StorageManager::GetBool(freeStateKey(), offered);
}

void UpgradesElement::Save() {
    StorageManager::SetBool(freeStateKey(), isFreeStateAvailable);
    StorageManager::Save();
}

void UpgradesElement::OnCurrencyChanged() {
    Refresh();
}

// The buttons go off first, because starting the machine then activates just the one that belongs
// to the chosen state.
void UpgradesElement::Reset() {
    ResetButtons();
    ResetTexts();
    ResetState();
}

void UpgradesElement::Refresh() {
    RefreshTexts();
    RefreshState();
}

void UpgradesElement::ResetState() {
    // With no upgrade the machine is not started, and after ResetButtons the card is left with no
    // button at all.
    if (upgrade() == nullptr) return;
    states().Init(GetActualState());
}

void UpgradesElement::RefreshState() {
    if (upgrade() == nullptr) return;
    states().ChangeState(GetActualState());
}

void UpgradesElement::ResetButtons() {
    // The casts give the list one element type, as the rewarded button has a class of its own.
    // Tweens stop before the button goes off, so that a pulse from the last showing does not carry
    // on into the next.
    for (Button* button : {static_cast<Button*>(buttonFree), static_cast<Button*>(buttonNormal),
                           static_cast<Button*>(buttonIncentivized)}) {
        if (!button) continue;
        button->StopTweens();
        button->Deactivate();
    }
}

void UpgradesElement::ResetTexts() {
    RefreshTexts();
    // Puts the label where the entrance in ShowUpgraded ends, in case that entrance was cut short.
    textProgressNext->StopTweens();
    textProgressNext->SetLocalPositionX(kNextTextX);
    textProgressNext->SetFade(1.f);
}

void UpgradesElement::RefreshTexts() {
    Managers::BaseUpgrade* sold = upgrade();
    if (sold == nullptr) return;
    const double current = sold->GetCurrentUpgradeValue() * 100.0;
    // The gain is the difference of the unrounded values: 1.104 now and 1.206 next show as 110 and
    // 10, although the next value alone would round to 121. SaturatingAdd keeps the level after
    // the highest int from wrapping round.
    const double next = sold->GetUpgradeValue(SaturatingAdd(sold->GetCurrentLevel(), 1)) * 100.0;
    textProgressCurrent->SetData({RoundedPercent(current)});
    textProgressNext->SetData({RoundedPercent(next - current)});
    const std::string cost[] = {Tools::ShortenNumber(static_cast<float>(sold->GetCurrentUpgradeCost()))};
    textCost->SetData(std::span<const std::string>(cost));
}

// Raises the level without looking at the balance, for the free offer and the watched ad. The paid
// button goes through Purchase instead.
void UpgradesElement::Upgrade() {
    Managers::BaseUpgrade* sold = upgrade();
    if (sold == nullptr) return;
    sold->Upgrade();
    ShowUpgraded();
}

// The refresh comes first, so the label already holds the new gain while it is invisible. After
// one second it starts to slide and fade in side by side: opaque at 1.5 s, at rest at 2 s.
void UpgradesElement::ShowUpgraded() {
    Refresh();
    Tavrin::Entities::Text& gain = *textProgressNext;
    gain.StopTweens(false, false);
    gain.SetLocalPositionX(kNextTextStartX);
    gain.SetFade(0.f);
    gain.Sequence({gain.Delay(1.f), gain.MoveLocal(1.f, kNextTextX, 0.f).SetEase(Ease::OutCubic)});
    gain.Sequence({gain.Delay(1.f), gain.Fade(0.5f, 1.f).SetEase(Ease::OutCubic)});
}

// The free offer wins whatever the balance is. After that a balance equal to the price is enough:
// at a price of 100, 99 gives "Incentivized" and 100 gives "Normal". A missing upgrade would fall
// through to "Normal", but ResetState and RefreshState return before asking.
std::string_view UpgradesElement::GetActualState() {
    if (isFreeStateAvailable) return "Free";
    Managers::BaseUpgrade* sold = upgrade();
    if (sold != nullptr && CurrencyManager::Get() < sold->GetCurrentUpgradeCost()) return "Incentivized";
    return "Normal";
}

void UpgradesElement::OnActionRequested() {
    // Incentivized keeps the empty base handler, so a request made in that state does nothing.
    if (UpgradesElementState* state = states().currentState()) state->OnActionRequested();
}

void UpgradesElement::OnFreePressed() {
    if (states().IsState<Free>()) OnActionRequested();
}

void UpgradesElement::OnNormalPressed() {
    if (states().IsState<Normal>()) OnActionRequested();
}

// There is no state check here, unlike in the two tap handlers: the balance may have risen past
// the price during the ad, and the reward is still owed.
void UpgradesElement::OnIncentivizedWatched() {
    Play(particleSystemIncentivized);
    Play(particleSystemConfetti);
    Play(particleSystemGlow);
    Upgrade();
}

// The generator starts from a fixed seed, so the same order of calls gives the same pauses. The
// upper bound itself is left out of the range.
float UpgradesElement::Draw(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random_);
}

void UpgradesElement::Play(engine::fx::ParticleSystem* system) {
    if (system != nullptr) system->Play();
}

void UpgradesElement::EnterButton(Button* button, State* previous, bool pulse, bool pauseAfterFade) {
    if (!button) return;
    // Stopping comes before activating: an exit still fading on this same button has a Deactivate
    // waiting at its end, which must not land after the Activate.
    button->StopTweens();
    button->Activate();
    if (previous != nullptr) {
        // It pops in where the last button was: the second tap of a double tap on that one
        // must not land on this one (a free upgrade would run on as a paid one).
        button->DisableInteractions();
        // The guard runs beside the pop as a separate sequence: the button is fully visible after
        // 0.1 s and takes taps from 0.35 s.
        button->Sequence({button->Delay(kTapGuard, [button] { button->EnableInteractions(); })});
        button->SetScale(kPopScale);
        button->SetFade(0.f);
        button->Sequence({button->Scale(kPopTime, 1.f).SetEase(Ease::OutSine)});
        if (pauseAfterFade)
            button->Sequence(
                {button->Fade(kPopTime, 1.f).SetEase(Ease::OutSine), button->Delay(Draw(0.f, 1.f))});
        else
            button->Sequence({button->Fade(kPopTime, 1.f).SetEase(Ease::OutSine)});
    } else {
        // OnExit leaves a button deaf to taps, at half scale and transparent, so an entry without
        // a swap has to restore all three.
        button->EnableInteractions();
        button->SetScale(1.f);
        button->SetFade(1.f);
    }
    if (!pulse) return;
    // The shortest wait equals the pop time, which keeps the pulse from scaling the button while
    // the pop still does. Both draws are made now and the rest is captured by value, so each loop
    // has the same length.
    const float wait = Draw(0.1f, 1.f);
    const float rest = Draw(0.5f, 2.f);
    // The wait stands outside the loop and happens once. One round of the pulse is 0.2 s up, 0.2 s
    // down and the rest, so between 0.9 and 2.4 s.
    button->Sequence({button->Delay(wait, [button, rest] {
        button->Sequence({button->Scale(kPulseTime, kPulseScale).SetEase(Ease::InOutSine),
                          button->Scale(kPulseTime, 1.f).SetEase(Ease::InOutSine), button->Delay(rest),
                          button->Loops()});
    })});
}

// ---- States ----------------------------------------------------------------------------------

void UpgradesElement::UpgradesElementState::OnExit(State* nextState) {
    State::OnExit(nextState);
    Button* own = button();
    if (!own) return;
    // Out of play at once; the fade is only the look of it.
    own->DisableInteractions();
    // Ends the endless pulse, which would otherwise work against the shrinking below.
    own->StopTweens();
    own->Sequence({own->Fade(kPopTime, 0.f).SetEase(Ease::InSine)});
    // Shrinking takes as long as the fade, so the button is switched off when it can no longer be
    // seen.
    own->Sequence(
        {own->Scale(kPopTime, kPopScale).SetEase(Ease::InSine), own->Finish([own] { own->Deactivate(); })});
}

Button* UpgradesElement::Free::button() const {
    return host ? host->buttonFree : nullptr;
}

void UpgradesElement::Free::OnEnter(State* previousState) {
    State::OnEnter(previousState);
    if (host) host->EnterButton(host->buttonFree, previousState, true, false);
}

void UpgradesElement::Free::OnActionRequested() {
    if (!host) return;
    // The level and the spent offer in one write: a kill between them must not give a second
    // free upgrade.
    StorageManager::Transaction purchase;
    // Cleared before Upgrade, because the refresh in there picks the state again and would stay on
    // "Free" while the flag is set. The transaction lasts to the end of this function, so it takes
    // in the Save below.
    host->isFreeStateAvailable = false;
    host->Upgrade();
    host->Save();
    Play(host->particleSystemFree);
    Play(host->particleSystemConfetti);
    Play(host->particleSystemGlow);
}

Button* UpgradesElement::Incentivized::button() const {
    return host ? host->buttonIncentivized : nullptr;
}

void UpgradesElement::Incentivized::OnEnter(State* previousState) {
    State::OnEnter(previousState);
    if (host) host->EnterButton(host->buttonIncentivized, previousState, false, false);
}

Button* UpgradesElement::Normal::button() const {
    return host ? host->buttonNormal : nullptr;
}

void UpgradesElement::Normal::OnEnter(State* previousState) {
    State::OnEnter(previousState);
    if (host) host->EnterButton(host->buttonNormal, previousState, true, true);
}

void UpgradesElement::Normal::OnActionRequested() {
    Managers::BaseUpgrade* sold = host ? host->upgrade() : nullptr;
    if (sold == nullptr) return;
    // The balance may have moved since the state was chosen; never buy into debt.
    if (!sold->Purchase()) {
        // A refused purchase means the state no longer fits the balance; picking again brings up
        // the rewarded button if coins are short.
        host->RefreshState();
        return;
    }
    // Purchase has dealt with the level as well as the price, so just the display follows; calling
    // Upgrade here would add another level.
    host->ShowUpgraded();
    Play(host->particleSystemNormal);
    Play(host->particleSystemConfetti);
    Play(host->particleSystemGlow);
}

// ---- Registration ----------------------------------------------------------------------------

void RegisterUpgradesTypes() {
    using Templates::ComponentTypes;
    // The names are those that templates use for the classes: a short one for the card, the full
    // dotted one for the panel.
    EntityTypes::Concrete<UpgradesElement, Tavrin::Entities::Node>("UpgradesElement");
    ComponentTypes::Register<Panels::Upgrades, Panels::Panel>("Tavrin.Application.Panels.Upgrades");
}

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {

using engine::tween::Ease;

const Templates::Children<Upgrades>& Upgrades::ChildTable() {
    using C = Templates::Children<Upgrades>;
    static const C table{C::Required("bottom/background", &Upgrades::background_)};
    return table;
}

void Upgrades::Awake() {
    Panel::Awake();
    // ProceedStateChange overwrites hidingAnimationTime, so the template's own value is kept here
    // to return to.
    defaultHidingTime = hidingAnimationTime;
}

// The cards only: the widgets below them keep to their own subscriptions.
void Upgrades::Subscribe() {
    Panel::Subscribe();
    SubscribeChildrenOfType<Entities::UpgradesElement>();
}

void Upgrades::Unsubscribe() {
    Panel::Unsubscribe();
    UnsubscribeChildrenOfType<Entities::UpgradesElement>();
}

void Upgrades::ProceedStateChange(std::string_view screen, std::string_view popup) {
    // Set before the base call, since OnStartHiding reads it. Both branches assign, so the short
    // time used for the store does not stick for the next screen.
    hidingAnimationTime = screen == "Store" ? kStoreHidingTime : defaultHidingTime;
    Panel::ProceedStateChange(screen, popup);
}

bool Upgrades::IsShowAvailable() {
    const Settings::Application& settings = Managers::SettingsManager::settings();
    // The comparison is strict: with the setting at 3, level index 3 still hides the panel and 4
    // shows it.
    return settings.isUpgradesEnabled && GetMenuFacts().levelIndex() > settings.upgradesAvailableAfterLevel;
}

void Upgrades::OnStartShowing() {
    Panel::OnStartShowing();
    // The first show may come inside the reset that readies the game, before the director
    // reports it, so the cards' own activation would skip theirs.
    ForEachBelow<Entities::UpgradesElement>(false, true,
                                            [](Entities::UpgradesElement& card) { card.Reset(); });
    Tavrin::Entities::Node& b = *background_;
    b.StopTweens();
    // Starts 500 units below the resting place, so the slide looks the same wherever the last hide
    // left the background.
    b.SetLocalPosition(0.f, -backgroundHeight);
    b.Sequence({b.MoveLocal(showingAnimationTime, 0.f, 0.f).SetEase(Ease::OutCubic)});
}

// No start position is set here, so the slide down begins wherever the background stands, even
// partway through its entrance.
void Upgrades::OnStartHiding() {
    Panel::OnStartHiding();
    Tavrin::Entities::Node& b = *background_;
    b.StopTweens(false, false);
    b.Sequence({b.MoveLocal(hidingAnimationTime, 0.f, -backgroundHeight).SetEase(Ease::InCubic)});
}

}  // namespace Tavrin::Application::Panels
