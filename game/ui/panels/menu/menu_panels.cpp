/*
 * Runs the menu's panels and the cells of its level strip. Panels hook up clicks in Awake and game
 * events in Subscribe, then read fresh values and start their animations as they show; button
 * presses go to the UI state machine as a screen change or a popup. For the strip,
 * LocationsProgress takes cells from a pool, each cell derives its level and state from its place
 * among its siblings, and the container it activates picks the background to draw. Progress values
 * come through GetMenuFacts. RegisterMenuTypes at the end ties the classes to the names used for
 * templates.
 */
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/panels/menu/currency.h"
#include "game/ui/panels/menu/energy.h"
#include "game/ui/panels/menu/keys.h"
#include "game/ui/panels/menu/level.h"
#include "game/ui/panels/menu/locations.h"
#include "game/ui/panels/menu/menu_buttons.h"

#include <spdlog/spdlog.h>

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/render/sprite.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/entities/text.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "framework/services/develop.h"
#include "framework/templates/children.h"
#include "framework/templates/component_types.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/tools.h"
#include "game/ui/controllers/game_facts.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/develop/develop_panels.h"
#include "game/ui/panels/holder/holder_button.h"
#include "game/ui/panels/menu/menu_facts.h"
#include "game/world/entities/entity_types.h"
#include "game/world_events.h"

namespace Tavrin::Application::Panels {

using engine::tween::Ease;
using engine::tween::EaseParams;
using Managers::StatesManager;
using Tavrin::Controllers::BaseUIStateMachine;

namespace {

// The UI machine's move, or a logged refusal when the machine or the state is missing: a button
// whose target is not in this build does nothing rather than stop the game.
template <class Move>
void MoveTo(std::string_view state, const char* what, Move&& move) {
    // HasInstance is tested first, so GetInstance is not reached when there is no machine.
    if (!BaseUIStateMachine::HasInstance() || !BaseUIStateMachine::GetInstance().ContainsState(state)) {
        spdlog::warn("The UI has no {} <b>{}</b>; the button does nothing.", what, state);
        return;
    }
    move(BaseUIStateMachine::GetInstance());
}

// The lambda holds a view, not a copy of the name. That is enough because MoveTo runs it before
// returning.
void ShowPopup(std::string_view popup) {
    MoveTo(popup, "popup", [popup](BaseUIStateMachine& machine) { machine.ShowPopup(popup); });
}

}  // namespace

// With a sprite, the tint goes back to white so that a colour left by an earlier fallback does not
// stain the icon. Without one, the node keeps whatever sprite it has and takes the location's
// colour instead.
void ShowLocationIcon(Tavrin::Entities::Node& node, bool next) {
    const LocationLook look = next ? GetMenuFacts().nextLocation() : GetMenuFacts().currentLocation();
    std::shared_ptr<engine::render::Sprite> sprite;
    if (!look.icon.empty() && engine::assets::AssetStore::HasMain())
        sprite = engine::assets::AssetStore::Main().TryLoad<engine::render::Sprite>(look.icon);
    if (sprite) {
        node.SetSprite(std::move(sprite));
        node.SetColor(glm::vec4(1.f));
    } else {
        node.SetColor(look.colour);
    }
}

// ---- MenuButtons -----------------------------------------------------------------------------

const Templates::Children<MenuButtons>& MenuButtons::ChildTable() {
    using C = Templates::Children<MenuButtons>;
    // An optional child may be absent and leave its pointer null, which is why Awake tests the
    // missions and daily rewards buttons before use but not the store and holder buttons.
    static const C table{C::Required("store/button", &MenuButtons::buttonStore_),
                         C::Optional("missions/button", &MenuButtons::buttonMissions_),
                         C::Optional("dailyRewards/button", &MenuButtons::buttonDailyRewards_),
                         C::Required("holder/button", &MenuButtons::buttonHolder_)};
    return table;
}

void MenuButtons::Awake() {
    Panel::Awake();
    buttonStore_->pointerClick += Bind<&MenuButtons::OnStoreButtonPressed>(this);
    if (buttonMissions_) buttonMissions_->pointerClick += Bind<&MenuButtons::OnMissionsButtonPressed>(this);
    if (buttonDailyRewards_)
        buttonDailyRewards_->pointerClick += Bind<&MenuButtons::OnDailyRewardButtonPressed>(this);
}

void MenuButtons::OnStartShowing() {
    Panel::OnStartShowing();
    for (Tavrin::Entities::Button* button : {buttonStore_, buttonHolder_}) {
        if (!button) continue;
        // The move is relative, so old tweens must stop and x must be set first: from 200, moving
        // by -200 ends at 0, the resting place. A hide still running would add its own offset and
        // leave the button off its spot.
        button->StopTweens();
        button->SetLocalPositionX(kSlide);
        button->Sequence({button->MoveByLocal(showingAnimationTime, -kSlide, 0.f).SetEase(Ease::OutSine)});
    }
}

void MenuButtons::OnStartHiding() {
    Panel::OnStartHiding();
    for (Tavrin::Entities::Button* button : {buttonStore_, buttonHolder_}) {
        if (!button) continue;
        button->StopTweens();
        // Snaps to the resting place even when the show was cut short. A button caught at x = 80
        // jumps to 0 and then slides to 200; without the snap it would end at 280.
        button->SetLocalPositionX(0.f);
        button->Sequence({button->MoveByLocal(hidingAnimationTime, kSlide, 0.f).SetEase(Ease::InSine)});
    }
}

void MenuButtons::OnStoreButtonPressed() {
    MoveTo("Store", "screen", [](BaseUIStateMachine& machine) { machine.ChangeScreen("Store"); });
}

void MenuButtons::OnDailyRewardButtonPressed() {
    ShowPopup("DailyRewards");
}

void MenuButtons::OnMissionsButtonPressed() {
    ShowPopup("Missions");
}

// ---- Currency --------------------------------------------------------------------------------

const Templates::Children<Currency>& Currency::ChildTable() {
    using C = Templates::Children<Currency>;
    static const C table{C::Required("text", &Currency::text_), C::Required("icon", &Currency::icon_),
                         C::Required("particlesPoint", &Currency::currencyParticlesPoint_),
                         C::Required("buttonDebug", &Currency::buttonDebug_)};
    return table;
}

void Currency::Awake() {
    Panel::Awake();
    buttonDebug_->pointerClick += Bind<&Currency::OnDebugButtonPressed>(this);
}

void Currency::Subscribe() {
    Panel::Subscribe();
    using E = Application::Events;
    Connect(Tavrin::Events::ApplicationStarted, Bind<&Currency::OnApplicationStarted>(this));
    Connect(Tavrin::Events::DevelopEnabled, Bind<&Currency::OnDevelopChanged>(this));
    Connect(Tavrin::Events::DevelopDisabled, Bind<&Currency::OnDevelopChanged>(this));
    Connect(E::CurrencyChanged, Bind<&Currency::OnCurrencyChanged>(this));
    Connect(Application::WorldEvents::CoinCollected, Bind<&Currency::OnCoinCollected>(this));
}

void Currency::OnDestroy() {
    // Clears the finish point while the panel's node is still known, so the manager does not keep
    // a pointer into a destroyed panel. The comparison leaves alone a point that another panel has
    // set since.
    if (Managers::CurrencyManager::currencyParticlesFinishPoint() == currencyParticlesPoint_)
        Managers::CurrencyManager::SetCurrencyParticlesFinishPoint(nullptr);
    Panel::OnDestroy();
}

void Currency::OnApplicationStarted() {
    Managers::CurrencyManager::SetCurrencyParticlesFinishPoint(currencyParticlesPoint_);
}

void Currency::OnCoinCollected(Entities::Coin*) {
    // Coins are picked up in the race, where the counter is hidden: nothing to bump, no tween to make.
    if (!isCreated()) return;
    // Jumps to 1.2 and shrinks back to 1 in a tenth of a second. Stopping the old tween first
    // makes coins in quick succession restart the bump instead of running several scales against
    // each other.
    icon_->StopTweens();
    icon_->SetScale(1.2f);
    icon_->Sequence({icon_->Scale(0.1f, 1.f)});
}

void Currency::OnStartShowing() {
    Panel::OnStartShowing();
    // Read again at the start of a show, so a change made while the panel was hidden still
    // appears.
    UpdateText();
}

void Currency::OnFinishShowing() {
    Panel::OnFinishShowing();
    // Has to follow the base call: the end of a show gives buttons their interactions back, which
    // would undo a choice made earlier.
    UpdateDebugButton();
}

void Currency::UpdateText() {
    text_->SetText(Tools::ShortenNumber(static_cast<float>(Managers::CurrencyManager::Get())));
}

void Currency::OnDebugButtonPressed() {
    AddDebugCoins();
}

void Currency::UpdateDebugButton() {
    buttonDebug_->SetInteractions(Develop::IsEnabled());
}

// ---- Keys ------------------------------------------------------------------------------------

void Keys::Subscribe() {
    Panel::Subscribe();
    Connect(Application::Events::KeyCollected, Bind<&Keys::OnKeyCollected>(this));
    // Drops a timed show that is still waiting, so its callbacks do not bring the panel up or hide
    // it after the reset.
    Connect(Tavrin::Events::PreReset, Bind<&Keys::CancelKeyShow>(this));
}

void Keys::OnDestroy() {
    // The pending sequence's callbacks hold this panel's pointer, so it must be killed before the
    // panel goes away.
    CancelKeyShow();
    Panel::OnDestroy();
}

// On the finish screen this is the exact opposite of SettingsButton::IsShowAvailable, so one of
// the two panels is available there and the other is not. Change both conditions together.
bool Keys::IsShowAvailable() {
    if (StatesManager::IsUIStateFinish()) return !Controllers::Facts().chestAvailable();
    return Panel::IsShowAvailable();
}

bool Keys::IsStateChangeProceedNeeded() {
    return !StatesManager::IsUIStateFinish();
}

std::vector<Attributes::StateMethod> Keys::UIStateMethods() {
    // Without a machine there are no states to hook into, so the list is empty.
    if (!BaseUIStateMachine::HasInstance()) return {};
    return {{"UIStateFinishEnter", Bind<&Keys::UIStateFinishEnter>(this)}};
}

void Keys::OnKeyCollected() {
    // Timed apart from the panel's own tweens, which its show starts over.
    CancelKeyShow();
    // The show time counts from the call to Show, so the panel's opening animation is part of it.
    // A key collected while the panel is up cancels the pending hide and starts the whole delay
    // and show time again.
    keyShow_ = engine::tween::NewSequence()
                   .AppendInterval(kShowDelay)
                   .AppendCallback([this] { Show(); })
                   .AppendInterval(kShowTime)
                   .AppendCallback([this] {
                       // The handle is dropped before hiding, so a cancel reached from Hide finds
                       // nothing to kill while this sequence is still inside its own callback.
                       keyShow_ = {};
                       Hide();
                   });
}

void Keys::CancelKeyShow() {
    // Works with nothing pending too: the handle is tested before the kill and left empty
    // afterwards, so repeated calls do no harm.
    if (keyShow_.IsValid()) keyShow_.Kill();
    keyShow_ = {};
}

void Keys::OnStartShowing() {
    Panel::OnStartShowing();
    // The panel may first show inside the reset that readies the game, after its keys woke.
    ForEachBelow<Entities::KeysKey>(false, true, [](Entities::KeysKey& key) { key.Refresh(); });
    // ResetButton listens for this event: it hides and comes back after a delay.
    Application::Events::KeysPanelStartShowing.Call();
}

// ---- Level -----------------------------------------------------------------------------------

const Templates::Children<Level>& Level::ChildTable() {
    using C = Templates::Children<Level>;
    static const C table{C::Optional("currentLevelText", &Level::currentLevelText_)};
    return table;
}

void Level::Awake() {
    Panel::Awake();
}

void Level::OnStartShowing() {
    Panel::OnStartShowing();
    // The index is already 1-based, so it is printed without adding one.
    if (currentLevelText_) currentLevelText_->SetText(std::to_string(GetMenuFacts().levelIndex()));
}

// ---- Energy ----------------------------------------------------------------------------------

const Templates::Children<Energy>& Energy::ChildTable() {
    using C = Templates::Children<Energy>;
    static const C table{C::Required("background", &Energy::background_),
                         C::Required("background/progress", &Energy::progress_)};
    return table;
}

void Energy::Awake() {
    Panel::Awake();
}

void EnergyGlider::OnStartShowing() {
    Energy::OnStartShowing();
    // The previous show left the background at its target, so it is put back at the start before
    // the new run: one second of rest, then half a second of springy movement to the target.
    background_->StopTweens();
    background_->SetLocalPosition(startBackgroundPosition.x, startBackgroundPosition.y);
    background_->Sequence(
        {background_->Delay(1.f),
         background_->MoveLocal(0.5f, targetBackgroundPosition.x, targetBackgroundPosition.y)
             .SetEase(Ease::OutElastic, EaseParams::Elastic(0.f, 0.3f))});
}

// ---- LocationsProgress -----------------------------------------------------------------------

const Templates::Children<LocationsProgress>& LocationsProgress::ChildTable() {
    using C = Templates::Children<LocationsProgress>;
    static const C table{C::Required("background/nextLocationIcon", &LocationsProgress::nextLocationIcon_),
                         C::Required("background", &LocationsProgress::background_),
                         C::Required("background/content", &LocationsProgress::content_)};
    return table;
}

void LocationsProgress::Awake() {
    Panel::Awake();
}

void LocationsProgress::OnStartShowing() {
    Panel::OnStartShowing();
    ShowLocationIcon(*nextLocationIcon_, true);
    background_->StopTweens();
    if (StatesManager::IsUIStateFinish()) {
        Controllers::PopIn(*background_, 0.2f, 0.5f);
    } else {
        // Stopping the tweens may have frozen a pop-in halfway, leaving the strip small or faint.
        // Outside the finish screen nothing animates it back, so both values are set outright.
        background_->SetFade(1.f);
        background_->SetScale(1.f);
    }
    AddCells();
}

// Adds cells without removing old ones, and the later loops take in all the active cells of the
// pool. It therefore counts on OnFinishHiding having emptied the pool after the previous show.
void LocationsProgress::AddCells() {
    using Entities::LocationsLevelElement;
    // Checked once up front, so a missing template gives a single error and no cell is requested.
    if (Tavrin::Managers::PoolsManager::Find(typeid(LocationsLevelElement)) == nullptr) {
        spdlog::error(
            "There is no template of class <b>LocationsLevelElement</b>; the location strip is empty.");
        return;
    }
    const int count = GetMenuFacts().locationLevelsCount();
    // Cells side by side, centred in the content.
    float x = 0.f;
    for (int i = 0; i < count; ++i) {
        // Parenting is passed into the creation instead of being done on the finished cell,
        // because a cell works out its level from its sibling index under the content as soon as
        // it is enabled.
        auto place = [this, &x](Tavrin::Entities::Node& cell) {
            cell.SetParent(content_, false);
            // x is the left edge of the next slot and the cell sits in the slot's middle. With
            // cells 40 wide and a spacing of 10, the step is 50 and three cells land at 25, 75 and
            // 125.
            const float step = cell.GetWidth() + kCellSpacing;
            cell.SetLocalPosition(x + step * 0.5f, 0.f, 0.f);
            x += step;
        };
        Tavrin::Managers::PoolsManager::CreateElement<LocationsLevelElement>(place);
    }
    float width = 0.f;
    for (LocationsLevelElement* cell :
         Tavrin::Managers::PoolsManager::GetPoolsActiveElements<LocationsLevelElement>())
        width += cell->GetWidth() + kCellSpacing;
    // In the same example the width is 150, and the shift by half of it, 75, turns 25, 75 and 125
    // into -50, 0 and 50. The spacing is counted once for a cell, so half a spacing remains at
    // both outer ends.
    content_->SetWidth(width);
    // The cells were placed from the content's left edge.
    for (LocationsLevelElement* cell :
         Tavrin::Managers::PoolsManager::GetPoolsActiveElements<LocationsLevelElement>())
        cell->SetLocalPositionX(cell->GetLocalPositionX() - width * 0.5f);
}

void LocationsProgress::OnFinishHiding() {
    // The lookup below may find no pool, the same case AddCells reports, and then there is nothing
    // to clear.
    Panel::OnFinishHiding();
    // The pool itself: hiding comes as a race starts, which must not allocate.
    if (Pool* cells = Tavrin::Managers::PoolsManager::Find(typeid(Entities::LocationsLevelElement)))
        cells->Clear();
}

// ---- LocationUnlock --------------------------------------------------------------------------

const Templates::Children<LocationUnlock>& LocationUnlock::ChildTable() {
    using C = Templates::Children<LocationUnlock>;
    static const C table{C::Required("background", &LocationUnlock::background_),
                         C::Optional("background/icon", &LocationUnlock::icon_)};
    return table;
}

void LocationUnlock::Awake() {
    Panel::Awake();
}

void LocationUnlock::OnStartShowing() {
    Panel::OnStartShowing();
    // Asks for the current location's icon, whereas the progress strip shows the next one's.
    if (icon_) ShowLocationIcon(*icon_, false);
    Tavrin::Entities::Node& b = *background_;
    b.StopTweens();
    // A finished run leaves the node moved to y = 250 and fully faded, so position, fade and scale
    // are all rewound before the next one.
    b.SetLocalPosition(0.f, 0.f);
    b.SetFade(0.8f);
    b.SetScale(0.8f);
    // Captures b, which refers to the node itself and not to a local, so the tween can go on
    // calling this after the method has returned.
    const auto grow = [&b](float v) {
        b.SetFade(v);
        b.SetScale(v);
    };
    // The run lasts 1.8 seconds: 0.5 growing from 0.8 to full size, 0.8 at rest, then 0.5 moving
    // along y while fading. Halfway through that last part's value, at t = 0.5, y is 125 and the
    // fade is 0.5.
    b.Sequence({b.Value(0.5f, 0.8f, 1.f, grow).SetEase(Ease::OutElastic, EaseParams::Elastic(0.f, 0.2f)),
                b.Delay(0.8f), b.Value(0.5f, 0.f, 1.f, [&b](float t) {
                                    b.SetLocalPositionY(250.f * t);
                                    b.SetFade(1.f - t);
                                }).SetEase(Ease::InCubic)});
}

// ---- SettingsButton --------------------------------------------------------------------------

const Templates::Children<SettingsButton>& SettingsButton::ChildTable() {
    using C = Templates::Children<SettingsButton>;
    static const C table{C::Required("settingsButton", &SettingsButton::settingsButton_)};
    return table;
}

void SettingsButton::Awake() {
    Panel::Awake();
    settingsButton_->pointerClick += Bind<&SettingsButton::OnSettingsButtonPressed>(this);
}

bool SettingsButton::IsShowAvailable() {
    if (StatesManager::IsUIStateFinish()) return Controllers::Facts().chestAvailable();
    return Panel::IsShowAvailable();
}

std::vector<Attributes::StateMethod> SettingsButton::UIStateMethods() {
    if (!BaseUIStateMachine::HasInstance()) return {};
    return {{"UIStateFinishEnter", Bind<&SettingsButton::UIStateFinishEnter>(this)}};
}

// The button may still be up from the previous state, so entering the finish screen with no chest
// to open has to take it down.
void SettingsButton::UIStateFinishEnter() {
    if (!IsShowAvailable()) Hide();
}

void SettingsButton::OnStateChanging(std::string_view screen, std::string_view popup) {
    Panel::OnStateChanging(screen, popup);
    UpdateInteractionLater();
}

void SettingsButton::OnStateUpdated(std::string_view screen, std::string_view popup) {
    Panel::OnStateUpdated(screen, popup);
    UpdateInteractionLater();
}

void SettingsButton::OnFinishShowing() {
    Panel::OnFinishShowing();
    // The end of the show gives the buttons back; a waiting unlock still holds this one.
    UpdateInteraction();
}

void SettingsButton::UpdateInteraction() {
    // Outside the finish screen the button can be tapped and the unlock fact is not asked for. On
    // the finish screen a waiting unlock turns it off.
    settingsButton_->SetInteractions(
        !(StatesManager::IsUIStateFinish() && Controllers::Facts().anyUnlockAvailable()));
}

// Runs both when a state change begins and when it is done. Each call stops the delay already
// running on the button and starts a new one, so one check remains, a tenth of a second after the
// last call, and it reads the state as it is by then.
void SettingsButton::UpdateInteractionLater() {
    // Hidden, it waits for its show, whose end decides.
    if (!isCreated()) return;
    Tavrin::Entities::Button& button = *settingsButton_;
    button.StopTweens();
    button.Sequence({button.Delay(kInteractionDelay, [this] { UpdateInteraction(); })});
}

void SettingsButton::OnSettingsButtonPressed() {
    ShowPopup("Settings");
}

}  // namespace Tavrin::Application::Panels

namespace Tavrin::Application::Entities {

using Panels::GetMenuFacts;
using State = LocationsLevelElementState;

// ---- KeysKey ---------------------------------------------------------------------------------

const Templates::Children<KeysKey>& KeysKey::ChildTable() {
    using C = Templates::Children<KeysKey>;
    static const C table{C::Required("background", &KeysKey::background_),
                         C::Required("foreground", &KeysKey::foreground_)};
    return table;
}

void KeysKey::Awake() {
    Node::Awake();
}

void KeysKey::OnEnable() {
    Node::OnEnable();
    Refresh();
}

void KeysKey::Refresh() {
    // Before the game is ready the managers must not be read, so the key stays as it was.
    // Keys::OnStartShowing refreshes it again later.
    if (!GetMenuFacts().ready()) return;
    // Sibling indices start at 0, so with 2 keys held the siblings 0 and 1 light up and 2 stays
    // dark. This needs the key nodes to be the first children of their parent; another node placed
    // before them would shift the count.
    const bool held = object().siblingIndex() < GetMenuFacts().keysCount();
    if (held)
        foreground_->Activate();
    else
        foreground_->Deactivate();
}

// ---- Level cell containers -------------------------------------------------------------------

const Templates::Children<LocationsLevelElementContainer>& LocationsLevelElementContainer::ChildTable() {
    using C = Templates::Children<LocationsLevelElementContainer>;
    static const C table{
        C::Optional("backgroundSmall", &LocationsLevelElementContainer::backgroundSmall_),
        C::Required("backgroundLarge", &LocationsLevelElementContainer::backgroundLarge_),
        C::Optional("notificationParachute", &LocationsLevelElementContainer::notificationParachute_),
        C::Optional("notificationDriver", &LocationsLevelElementContainer::notificationDriver_)};
    return table;
}

void LocationsLevelElementContainer::Awake() {
    Node::Awake();
}

void LocationsLevelElementContainer::OnEnable() {
    Node::OnEnable();
    // A reused cell may still show its last choice, so everything is switched off and both current
    // pointers are cleared before Choose. A Choose that picks nothing then leaves the container
    // blank. Absent optional children are null and skipped.
    for (Tavrin::Entities::Node* node :
         {backgroundSmall_, backgroundLarge_, notificationParachute_, notificationDriver_})
        if (node) node->Deactivate();
    backgroundCurrent_ = notificationCurrent_ = nullptr;
    Choose();
}

// Looks at the direct parent and nowhere higher. Level numbers start at 1, so 0 can stand for a
// container that is not inside a cell.
int LocationsLevelElementContainer::LevelIndex() const {
    Tavrin::Entities::Node* parent = GetParent();
    auto* cell = dynamic_cast<LocationsLevelElement*>(parent);
    return cell != nullptr ? cell->GetCurrentLevelIndex() : 0;
}

// Takes null for either node. The background is remembered even then, because the current-level
// container looks at it afterwards to decide whether there is something to pulse. The colour goes
// on the background alone; the notification keeps its own.
void LocationsLevelElementContainer::ShowBackground(Tavrin::Entities::Node* background,
                                                    Tavrin::Entities::Node* notification) {
    backgroundCurrent_ = background;
    notificationCurrent_ = notification;
    const glm::vec4 colour = GetMenuFacts().currentLocation().colour;
    if (background) {
        background->SetColor(colour);
        background->Activate();
    }
    if (notification) notification->Activate();
}

void LocationsLevelElementContainerComing::Choose() {
    const int level = LevelIndex();
    if (level <= 0) return;
    // There is no default case: a value that matches none of these leaves the container blank,
    // since OnEnable has already switched its nodes off.
    switch (GetMenuFacts().notificationType(level)) {
        case Settings::CharacterVehicleType::None:
            ShowBackground(backgroundSmall_, notificationDriver_);
            break;
        case Settings::CharacterVehicleType::Parachute:
            ShowBackground(backgroundSmall_, notificationParachute_);
            break;
        case Settings::CharacterVehicleType::Glider:
            ShowBackground(backgroundLarge_, nullptr);
            break;
    }
}

void LocationsLevelElementContainerCurrent::Choose() {
    // The current level looks like a coming one of the same type, so that choice is reused and a
    // pulse is added on top. The coming version may pick nothing, hence the null test.
    LocationsLevelElementContainerComing::Choose();
    if (!backgroundCurrent_) return;
    Tavrin::Entities::Node& b = *backgroundCurrent_;
    b.StopTweens();
    // The loop runs from 1 to 0.7 and back to 1 in 0.4 seconds. Starting at 1 makes the first
    // round match the later ones, with no jump where it repeats.
    b.SetFade(1.f);
    b.Sequence({b.Fade(0.2f, 0.7f).SetEase(engine::tween::Ease::InOutSine),
                b.Fade(0.2f, 1.f).SetEase(engine::tween::Ease::InOutSine), b.Loops()});
}

void LocationsLevelElementContainerComplete::Choose() {
    // Completed levels share the large background whatever their type, so the level number is not
    // needed.
    ShowBackground(backgroundLarge_, nullptr);
}

// ---- LocationsLevelElement -------------------------------------------------------------------

const Templates::Children<LocationsLevelElement>& LocationsLevelElement::ChildTable() {
    using C = Templates::Children<LocationsLevelElement>;
    static const C table{C::Required("complete", &LocationsLevelElement::completeContainer_),
                         C::Required("coming", &LocationsLevelElement::comingContainer_),
                         C::Required("current", &LocationsLevelElement::currentContainer_)};
    return table;
}

void LocationsLevelElement::Awake() {
    Node::Awake();
}

void LocationsLevelElement::OnEnable() {
    Node::OnEnable();
    Reset();
}

void LocationsLevelElement::Reset() {
    // Stops a delayed turn to complete left from the cell's earlier use, which would otherwise
    // flip it after it had been given another level. Containers are cleared before the state is
    // chosen, so Enter starts with none running.
    StopTweens();
    ResetContainers();
    ResetState();
}

void LocationsLevelElement::ResetContainers() {
    for (Tavrin::Entities::Node* container : {completeContainer_, comingContainer_, currentContainer_})
        if (container) container->Deactivate();
    runningContainer_ = nullptr;
    state_ = State::None;
}

void LocationsLevelElement::ResetState() {
    Enter(GetActualState());
}

// With a location that starts at level 6, the cell at sibling index 2 stands for level 8. The
// cells must therefore be the content's first children, in level order.
int LocationsLevelElement::GetCurrentLevelIndex() {
    // The location's first level is already a level number, so the first cell is that level.
    return GetMenuFacts().locationFirstLevel() + object().siblingIndex();
}

// With level 7 current, cell 6 is complete, 7 is current and 8 is coming. Whether 7 has just been
// won is left to Enter.
State LocationsLevelElement::GetActualState() {
    const int level = GetCurrentLevelIndex();
    const int current = GetMenuFacts().levelIndex();
    if (level < current) return State::Complete;
    if (level > current) return State::Coming;
    return State::Current;
}

// None, and a child that is missing, both give null, which Enter takes as nothing to activate.
Tavrin::Entities::Node* LocationsLevelElement::ContainerOf(State state) const {
    switch (state) {
        case State::Complete:
            return completeContainer_;
        case State::Coming:
            return comingContainer_;
        case State::Current:
            return currentContainer_;
        case State::None:
            break;
    }
    return nullptr;
}

void LocationsLevelElement::Enter(State state) {
    // The old container goes off before the new one comes on, so two are not drawn over each
    // other. The state and the running container are stored before activation, so they already
    // hold the new values when the container makes its choice on being enabled.
    if (runningContainer_) runningContainer_->Deactivate();
    state_ = state;
    runningContainer_ = ContainerOf(state);
    if (runningContainer_) {
        runningContainer_->Activate();
        runningContainer_->SetLocalPosition(0.f, 0.f, 0.f);
    }
    // The calls to Enter further down pass Complete, which returns here, so the recursion goes one
    // step deep.
    if (state != State::Current || !GetMenuFacts().levelSucceed()) return;
    // The just-won level turns complete once: at once when that was already shown.
    if (GetMenuFacts().levelCompletePresented()) {
        Enter(State::Complete);
        return;
    }
    // Reported before the delay and not at its end, so a cell set up again during the wait can
    // take the immediate path above. The delay belongs to the cell, and Reset cancels it.
    GetMenuFacts().presentLevelComplete();
    Sequence({Delay(kCompleteDelay, [this] { Enter(State::Complete); })});
}

// ---- Registration ----------------------------------------------------------------------------

namespace {

// The name is joined to the namespace prefix: "Keys" is registered as
// "Tavrin.Application.Panels.Keys". It is typed by hand and not derived from T, so renaming a
// class does not change its registered name.
template <class T, class Base = Panels::Panel>
void MenuPanel(const char* name) {
    Templates::ComponentTypes::Register<T, Base>(std::string("Tavrin.Application.Panels.") + name);
}

}  // namespace

void RegisterMenuTypes() {
    using namespace EntityTypes;
    using Tavrin::Entities::Node;
    MenuPanel<Panels::MenuButtons>("MenuButtons");
    MenuPanel<Panels::Currency>("Currency");
    MenuPanel<Panels::Keys>("Keys");
    MenuPanel<Panels::Level>("Level");
    MenuPanel<Panels::EnergyGlider>("EnergyGlider");
    MenuPanel<Panels::EnergyJetpack>("EnergyJetpack");
    MenuPanel<Panels::LocationsProgress>("LocationsProgress");
    MenuPanel<Panels::LocationUnlock>("LocationUnlock");
    MenuPanel<Panels::SettingsButton>("SettingsButton");
    // The menu buttons' drawer.
    RegisterHolderTypes();

    Concrete<KeysKey, Node>("KeysKey");
    Concrete<LocationsLevelElement, Node>("LocationsLevelElement");
    Concrete<LocationsLevelElementContainerComing, Node>("LocationsLevelElementContainerComing");
    // Names the coming container as its base, matching the class whose Choose it builds on, and is
    // registered after it.
    Concrete<LocationsLevelElementContainerCurrent, LocationsLevelElementContainerComing>(
        "LocationsLevelElementContainerCurrent");
    Concrete<LocationsLevelElementContainerComplete, Node>("LocationsLevelElementContainerComplete");
}

}  // namespace Tavrin::Application::Entities
