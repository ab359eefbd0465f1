/*
 * Drives the rocket button, its two content groups and the panel that holds it. A press goes to
 * the current state: Available fires and moves to Unavailable, and Unavailable only shakes. The
 * way back is polled, not signalled: the reload display checks the weapon in its LateUpdate and
 * switches the button when it is ready. The panel decides from settings, level and vehicle whether
 * the button may be seen at all, and animates it in and out.
 */
#include "game/ui/kit/rocket_button.h"

#include <cmath>
#include <string>

#include "framework/core/exception.h"
#include "framework/directors/director.h"
#include "framework/entities/text.h"
#include "game/events.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {
namespace {

using engine::tween::Ease;
using Managers::CharactersManager;

using Entry = StateEntry<ButtonRocket::ButtonRocketState>;
constexpr Entry kStates[] = {Entry::Of<ButtonRocket::Available>(), Entry::Of<ButtonRocket::Unavailable>()};

// These two follow the order of the pop_.Add calls in ButtonRocket::Awake.
constexpr int kAvailableState = 0;
constexpr int kUnavailableState = 1;

// The last argument only names the parent's kind in the error text.
engine::SceneObject& Child(engine::SceneObject& parent, std::string_view path, const char* what) {
    engine::SceneObject* found = parent.FindChild(path);
    if (found == nullptr)
        throw Exception(std::string(what) + " \"" + parent.name() + "\" has no child object \"" +
                        std::string(path) + "\"");
    return *found;
}

template <class T>
T& ComponentOf(engine::SceneObject& object) {
    T* component = object.GetComponent<T>();
    return component != nullptr ? *component : object.AddComponent<T>();
}

}  // namespace

// ---- Containers ----------------------------------------------------------------------------------

ButtonRocketContainerUnavailable::ButtonRocketContainerUnavailable() {
    // Asks for the late update, which moves the bar and brings the button back to Available.
    Wants(engine::kLateUpdate);
}

void ButtonRocketContainerUnavailable::Awake() {
    ButtonRocketContainer::Awake();
    foreground =
        &ComponentOf<Tavrin::Entities::Node>(Child(object(), kForegroundChild, "rocket reload display"));
    text = &ComponentOf<Tavrin::Entities::Text>(Child(object(), kTextChild, "rocket reload display"));
}

void ButtonRocketContainerUnavailable::OnEnable() {
    ButtonRocketContainer::OnEnable();
    if (!Directors::Director::IsApplicationStarted()) return;
    // The seconds left refresh once a second, each time with a pulse from 1.2 down to 0.8.
    ShowSecondsLeft();
    text->SetScale(1.2f);
    text->Sequence({text->Finish([this] {
                        ShowSecondsLeft();
                        text->SetScale(1.2f);
                    }),
                    text->Scale(1.f, 0.8f), text->Loops()});
}

void ButtonRocketContainerUnavailable::ShowSecondsLeft() {
    const Player* player = CharactersManager::GetPlayer();
    const float left = player != nullptr ? player->TimeToWeaponReload() : 0.f;
    // Rounds to the nearest second: 2.6 shows 3 and 0.4 shows 0. Without a player it shows 0.
    text->SetData({static_cast<int>(std::lround(left))});
}

void ButtonRocketContainerUnavailable::LateUpdate() {
    ButtonRocketContainer::LateUpdate();
    const Player* player = CharactersManager::GetPlayer();
    if (player == nullptr || buttonRocket == nullptr) return;
    if (player->IsWeaponReadyToFire()) {
        // This change deactivates the container it is called from, so the method returns at once
        // and leaves the bar alone.
        buttonRocket->ChangeState<ButtonRocket::Available>();
        return;
    }
    const float cooldown = player->rocketCooldown();
    // With 1.5 of 6 seconds left the bar stands at 0.25. A cooldown of zero gives an empty bar
    // instead of a division by zero.
    foreground->SetProgress(cooldown > 0.f ? player->TimeToWeaponReload() / cooldown : 0.f);
}

// ---- Button --------------------------------------------------------------------------------------

// Its states are made with it, not when the button first shows in a race.
ButtonRocket::ButtonRocket() {
    states();
}
ButtonRocket::~ButtonRocket() = default;

ButtonRocket::Machine& ButtonRocket::states() {
    if (!states_)
        states_ = std::make_unique<Machine>(this, StateTables<ButtonRocketState>{},
                                            StateTables<ButtonRocketState>{kStates});
    return *states_;
}

std::string_view ButtonRocket::currentStateName() const {
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

void ButtonRocket::Awake() {
    Button::Awake();
    availableContainer =
        &ComponentOf<ButtonRocketContainerAvailable>(Child(object(), kAvailableChild, "rocket button"));
    auto& unavailable =
        ComponentOf<ButtonRocketContainerUnavailable>(Child(object(), kUnavailableChild, "rocket button"));
    // LateUpdate reaches the state machine through this pointer and does nothing until it is set.
    unavailable.buttonRocket = this;
    unavailableContainer = &unavailable;
    // The ready content pops in; the reload display simply appears.
    pop_.Add(*availableContainer, {0.9f, 1.f, 0.2f, Ease::InOutSine});
    pop_.Add(*unavailableContainer, {});
}

void ButtonRocket::OnEnable() {
    Button::OnEnable();
    // Until the application has started no state is entered here; Reset picks one on a later
    // enable.
    if (Directors::Director::IsApplicationStarted()) Reset();
}

void ButtonRocket::Reset() {
    // Containers go first: this clears runningContainer, so a state left during the Init has no
    // container to turn off, and the new state then shows its own.
    ResetContainers();
    ResetState();
}

void ButtonRocket::ResetContainers() {
    pop_.HideAll();
    runningContainer = nullptr;
}

void ButtonRocket::ResetState() {
    states().Init(GetActualState());
}

std::string_view ButtonRocket::GetActualState() {
    const Player* player = CharactersManager::GetPlayer();
    // The names come from the state types themselves, as in ChangeState, so renaming a state class
    // keeps both in step.
    return player != nullptr && player->IsWeaponReadyToFire() ? BareTypeName<Available>()
                                                              : BareTypeName<Unavailable>();
}

void ButtonRocket::Shake() {
    shake_.Play(*this);
    Events::ButtonFailed.Call();
}

void ButtonRocket::OnPointerClick() {
    Button::OnPointerClick();
    // Before the first Reset there is no current state, and a press does nothing more than the
    // base button does.
    if (states_ && states_->currentState() != nullptr) states_->currentState()->OnPressed();
}

void ButtonRocket::ButtonRocketState::ShowContainer(ButtonRocketContainer* container) {
    // Remembered so that OnExit can deactivate this container when the state is left.
    host->runningContainer = container;
    // Any container other than the available one counts as the reload display.
    host->pop_.Show(container == host->availableContainer ? kAvailableState : kUnavailableState);
    container->SetLocalPosition(0.f, 0.f, 0.f);
}

void ButtonRocket::ButtonRocketState::OnExit(State* nextState) {
    State::OnExit(nextState);
    // Runs before the next state's OnEnter replaces runningContainer, so it is the old container
    // that goes dark.
    if (host->runningContainer != nullptr) host->runningContainer->Deactivate();
}

void ButtonRocket::Available::OnEnter(State* previousState) {
    ButtonRocketState::OnEnter(previousState);
    ShowContainer(host->availableContainer);
}

void ButtonRocket::Available::OnPressed() {
    // Firing needs a player and a bot ahead of it; without them nothing is fired or spent.
    Player* player = CharactersManager::GetPlayer();
    // The checks run left to right, so a rocket is tried only with both a player and a bot
    // present. A null rocket counts as a failed press too, and the state stays Available.
    if (player == nullptr || CharactersManager::GetNearestBot() == nullptr ||
        player->FireRocketIntoNearestBot() == nullptr) {
        host->Shake();
        return;
    }
    GoTo<Unavailable>();
}

void ButtonRocket::Unavailable::OnEnter(State* previousState) {
    ButtonRocketState::OnEnter(previousState);
    ShowContainer(host->unavailableContainer);
}

void ButtonRocket::Unavailable::OnPressed() {
    host->Shake();
}

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {
namespace {
using engine::tween::Ease;
}

void Rocket::Awake() {
    RulePanel::Awake();
    engine::SceneObject* child = object().FindChild(kButtonChild);
    // Unlike the button's own children, the component is not added when missing. The show and hide
    // animations use the pointer unchecked, so a panel without it must fail here.
    button = child != nullptr ? child->GetComponent<Entities::ButtonRocket>() : nullptr;
    if (button == nullptr)
        throw Exception("rocket panel \"" + object().name() + "\" has no child \"" +
                        std::string(kButtonChild) + "\" with a rocket button");
}

void Rocket::Subscribe() {
    RulePanel::Subscribe();
    // The base call runs each time, but a repeated Subscribe must not connect the handler twice.
    // Unsubscribe clears the flag so that a later Subscribe connects again.
    if (subscribed_) return;
    subscribed_ = true;
    Connect(Events::PlayerMechanicTransitionStarted, Bind<&Rocket::OnPlayerMechanicTransitionStarted>(this));
}

void Rocket::Unsubscribe() {
    RulePanel::Unsubscribe();
    subscribed_ = false;
}

bool Rocket::IsShowAvailable() {
    const auto& settings = Managers::SettingsManager::settings();
    const Entities::Player* player = Managers::CharactersManager::GetPlayer();
    return settings.isRocketEnabled &&
           settings.rocketAvailableAfterLevel < Managers::LevelsManager::currentLevelIndex() &&
           player != nullptr && player->vehicleType == Settings::CharacterVehicleType::Glider;
}

void Rocket::OnPlayerMechanicTransitionStarted() {
    // The rules depend on the player's vehicle, so they are asked again when its mechanic starts
    // to change.
    ShowOrHideByRules();
}

void Rocket::OnStartShowing() {
    RulePanel::OnStartShowing();
    // A hide still in progress would go on pulling fade and scale to zero against the new
    // sequences.
    button->StopTweens();
    button->SetFade(0.f);
    button->SetScale(0.f);
    // Invisible for a second, then it springs to full size and opacity.
    const auto spring = engine::tween::EaseParams::Elastic(0.f, 0.2f);
    Entities::ButtonRocket* b = button;
    // Fade and scale run side by side in two sequences: both wait one second, jump to 0.8 and
    // spring to 1 in half a second, so the button settles 1.5 seconds after the show.
    button->Sequence({button->Delay(kAppearDelay), button->Finish([b] { b->SetFade(0.8f); }),
                      button->Fade(0.5f, 1.f).SetEase(Ease::OutElastic, spring)});
    button->Sequence({button->Delay(kAppearDelay), button->Finish([b] { b->SetScale(0.8f); }),
                      button->Scale(0.5f, 1.f).SetEase(Ease::OutElastic, spring)});
}

void Rocket::OnStartHiding() {
    RulePanel::OnStartHiding();
    // Also cancels an appearance still waiting out its delay, which would otherwise bring the
    // button back after the hide.
    button->StopTweens();
    button->Sequence({button->Fade(0.2f, 0.f).SetEase(Ease::InSine)});
    button->Sequence({button->Scale(0.2f, 0.f).SetEase(Ease::InSine)});
}

}  // namespace Tavrin::Application::Panels
