/*
 * Drives the hints that teach steering: a panel that fades in and out around a looping hand.
 * Tutorial holds the hands, the fade and the switch between race and jetpack layouts, while its
 * subclasses decide when the hint appears. In TutorialGame, touches and stage events start or kill
 * one timer, whose end calls ShowTutorial, and that starts the hand through the virtual
 * StartHandAnimation. Awake has to find the hands before Start can note where they rest, since
 * later animations begin from those notes. TutorialText works apart from the panels and only sets
 * a caption once the start-up reset is over.
 */
#include "game/ui/kit/tutorial.h"
#include "framework/core/events.h"

#include <string>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/exception.h"
#include "framework/directors/director.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/player.h"
#include "game/racers/control.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Panels {
namespace {

using engine::tween::Ease;
using Managers::CharactersManager;
using Managers::LevelsManager;
using Settings::CharacterVehicleType;

// No player yet counts as not flying, so the hint stays unavailable.
bool PlayerFliesTheGlider() {
    const Entities::Player* player = CharactersManager::GetPlayer();
    return player != nullptr && player->vehicleType == CharacterVehicleType::Glider;
}

}  // namespace

// ---- Tutorial ------------------------------------------------------------------------------------

namespace {

// Null passes through, which lets the caller choose between a required and an optional child; a
// child without a Node gets one.
Tavrin::Entities::Node* NodeOn(engine::SceneObject* child) {
    if (child == nullptr) return nullptr;
    auto* node = child->GetComponent<Tavrin::Entities::Node>();
    return node != nullptr ? node : &child->AddComponent<Tavrin::Entities::Node>();
}

}  // namespace

void Tutorial::Awake() {
    RulePanel::Awake();
    // Only the race's hand is required, because the code below uses it unchecked. The jetpack hand
    // and both captions may be null.
    raceHand_ = NodeOn(object().FindChild(kHandChild));
    if (raceHand_ == nullptr)
        throw Exception("tutorial panel \"" + object().name() + "\" has no child object \"" +
                        std::string(kHandChild) + "\"");
    hand = raceHand_;
    jetpackHand_ = NodeOn(object().FindChild(kJetpackHandChild));
    raceCaption_ = object().FindChild(kCaptionChild);
    jetpackCaption_ = object().FindChild(kJetpackCaptionChild);
}

void Tutorial::Start() {
    RulePanel::Start();
    raceHandStart_ = raceHand_->GetLocalPosition();
    if (jetpackHand_ != nullptr) jetpackHandStart_ = jetpackHand_->GetLocalPosition();
    // Follows the hand in use, as the layout may have been switched to the jetpack's before this
    // start.
    handStartPosition = hand == jetpackHand_ ? jetpackHandStart_ : raceHandStart_;
}

void Tutorial::UseJetpackLayout(bool jetpack) {
    if (jetpackHand_ == nullptr) return;
    // Each hand goes back to where it rests, so the next bob starts there.
    hand->StopTweens();
    // Must come before hand is reassigned: handStartPosition still belongs to the old hand here.
    hand->SetLocalPosition(handStartPosition);
    hand = jetpack ? jetpackHand_ : raceHand_;
    handStartPosition = jetpack ? jetpackHandStart_ : raceHandStart_;
    raceHand_->object().SetActive(!jetpack);
    jetpackHand_->object().SetActive(jetpack);
    if (raceCaption_ != nullptr) raceCaption_->SetActive(!jetpack);
    if (jetpackCaption_ != nullptr) jetpackCaption_->SetActive(jetpack);
}

void Tutorial::FadeHint(float to, float time) {
    // A fade still under way would undo this one.
    if (fade_.IsActive()) fade_.Kill();
    fade_ = {};
    // A zero time sets the value directly, with no tween left behind in fade_.
    if (time <= 0.f) {
        SetFade(to);
        return;
    }
    fade_ = Sequence({Fade(time, to)});
}

void Tutorial::ShowTutorial() {
    SetFade(0.f);
    FadeHint(1.f, kFadeTime);
    StartHandAnimation();
}

void Tutorial::StartHandAnimation() {
    hand->StopTweens();
    // The moves are relative, so the start height is restored first; otherwise a bob stopped 12
    // units up would leave the next one 12 units too high. The two moves, +20 and -20, cancel out,
    // which keeps the loop from drifting.
    hand->SetLocalPositionY(handStartPosition.y);
    hand->Sequence({hand->MoveByLocal(0.2f, 0.f, 20.f, 0.f).SetEase(Ease::InOutSine),
                    hand->MoveByLocal(0.2f, 0.f, -20.f, 0.f).SetEase(Ease::InOutSine), hand->Loops()});
}

void Tutorial::HideTutorial(bool instant) {
    FadeHint(0.f, instant ? 0.f : kFadeTime);
}

// ---- TutorialMenu --------------------------------------------------------------------------------

bool TutorialMenu::IsShowAvailable() {
    return CharactersManager::IsPlayerStartVehicle(CharacterVehicleType::Glider);
}

void TutorialMenu::Subscribe() {
    Tutorial::Subscribe();
    // Guards against connecting twice when Subscribe is called again; Unsubscribe clears the flag
    // so a later Subscribe connects anew.
    if (subscribed_) return;
    subscribed_ = true;
    Connect(Events::PlayerMechanicTransitionStarted,
            Bind<&TutorialMenu::OnPlayerMechanicTransitionStarted>(this));
}

void TutorialMenu::Unsubscribe() {
    Tutorial::Unsubscribe();
    subscribed_ = false;
}

void TutorialMenu::OnStartShowing() {
    Tutorial::OnStartShowing();
    ShowTutorial();
}

void TutorialMenu::OnStartHiding() {
    Tutorial::OnStartHiding();
    HideTutorial(false);
}

// ---- TutorialGame --------------------------------------------------------------------------------

bool TutorialGame::IsShowAvailable() {
    return PlayerFliesTheGlider() && !LevelsManager::IsTutorialLevel();
}

void TutorialGame::Subscribe() {
    Tutorial::Subscribe();
    if (subscribed_) return;
    subscribed_ = true;
    // The handlers are virtual, so a subclass silences a touch by overriding its handler with an
    // empty body, as TutorialGameStart does.
    Connect(Events::PointerDown, Bind<&TutorialGame::OnPointerDown>(this));
    Connect(Events::PointerUp, Bind<&TutorialGame::OnPointerUp>(this));
    Connect(Events::PlayerMechanicTransitionStarted,
            Bind<&TutorialGame::OnPlayerMechanicTransitionStarted>(this));
    Connect(Events::PowerBarSet, Bind<&TutorialGame::OnPowerBarTaken>(this));
}

void TutorialGame::Unsubscribe() {
    Tutorial::Unsubscribe();
    subscribed_ = false;
}

std::vector<Attributes::StateMethod> TutorialGame::UIStateMethods() {
    // Bound by name to the UI machine's Jetpack state; without a UI machine there is none to bind.
    if (!Controllers::BaseUIStateMachine::HasInstance()) return {};
    return {{"UIStateJetpackEnter", Bind<&TutorialGame::UIStateJetpackEnter>(this)}};
}

float TutorialGame::GetTimerDelay() {
    return Managers::StatesManager::IsUiStatePreFinish() ? timeToShowInPreFinish : timeToShowInGame;
}

void TutorialGame::StartTimer() {
    // Restarting replaces the wait instead of adding a second one: with a 4 second delay, a
    // restart at second 3 shows the hint at second 7.
    if (timerSequence.IsActive()) timerSequence.Kill();
    timerSequence = {};
    // A hidden panel waits for nothing: its next show starts the timer again.
    if (!isCreated() || powerTaken_) return;
    timerSequence = Sequence({Delay(GetTimerDelay(), [this] {
        // The handle is cleared before the hint shows, so timerSequence stands for a wait still
        // pending.
        timerSequence = {};
        ShowTutorial();
    })});
}

void TutorialGame::OnStartShowing() {
    Tutorial::OnStartShowing();
    // A new show forgets the earlier power tap; left set, the flag would make StartTimer return
    // early.
    powerTaken_ = false;
    UseJetpackLayout(Managers::StatesManager::IsUiStatePreFinish());
    HideTutorial(true);
    // With a finger already down the wait begins at its release, through OnPointerUp.
    if (!Entities::Control::isPointerDown) StartTimer();
}

void TutorialGame::OnStartHiding() {
    Tutorial::OnStartHiding();
    HideTutorial(false);
}

void TutorialGame::OnPointerDown() {
    if (timerSequence.IsActive()) timerSequence.Kill();
    timerSequence = {};
    HideTutorial(false);
}

void TutorialGame::OnPointerUp() {
    StartTimer();
}

void TutorialGame::OnPowerBarTaken() {
    if (timerSequence.IsActive()) timerSequence.Kill();
    timerSequence = {};
    // Killing the timer is not enough, as the next pointer-up would start another; the flag makes
    // StartTimer refuse until the next show or jetpack stage.
    powerTaken_ = true;
    HideTutorial(false);
}

void TutorialGame::UIStateJetpackEnter() {
    // Cleared before StartTimer, which would otherwise return without starting the wait.
    powerTaken_ = false;
    UseJetpackLayout(true);
    StartTimer();
    HideTutorial(true);
}

// ---- TutorialGameStart ---------------------------------------------------------------------------

bool TutorialGameStart::IsShowAvailable() {
    return LevelsManager::IsTutorialLevel();
}

void TutorialGameStart::OnStartShowing() {
    TutorialGame::OnStartShowing();
    // The base skips the timer while a finger is down and counts on the release to start it, but
    // OnPointerUp is empty here. Starting it again covers that case, and StartTimer replaces the
    // first timer if there was one.
    StartTimer();
}

// ---- TutorialJetpack -----------------------------------------------------------------------------

bool TutorialJetpack::IsShowAvailable() {
    return LevelsManager::IsTutorialLevel() && powerSet_;
}

void TutorialJetpack::Subscribe() {
    TutorialGame::Subscribe();
    // Has its own flag because TutorialGame::Subscribe has already set the base's by this point.
    // PowerBarSet thus reaches two handlers, of which OnPowerBarTaken is empty in this class.
    if (jetpackSubscribed_) return;
    jetpackSubscribed_ = true;
    Connect(Events::PowerBarSet, Bind<&TutorialJetpack::OnPowerBarSet>(this));
    Connect(RacerEvents::PlayerLanded, Bind<&TutorialJetpack::OnPlayerLanded>(this));
}

void TutorialJetpack::Unsubscribe() {
    TutorialGame::Unsubscribe();
    jetpackSubscribed_ = false;
}

void TutorialJetpack::OnPowerBarSet() {
    if (!LevelsManager::IsTutorialLevel()) return;
    // Set before Show, so that IsShowAvailable already answers true.
    powerSet_ = true;
    Show();
}

void TutorialJetpack::OnFinishHiding() {
    TutorialGame::OnFinishHiding();
    // The next jetpack stage has to set the power again before this hint is available.
    powerSet_ = false;
}

void TutorialJetpack::OnPlayerLanded(Entities::Player*) {
    Hide();
}

void TutorialJetpack::StartHandAnimation() {
    hand->StopTweens();
    // The swipe starts at x = 120, moves by -240 to -120 and then by +240 back to 120, 3 seconds a
    // round. Setting x first keeps it centred after an interrupted swipe.
    hand->SetLocalPositionX(kSwipeX);
    hand->Sequence({hand->MoveByLocal(kSwipeTime, -2.f * kSwipeX, 0.f, 0.f).SetEase(Ease::InOutSine),
                    hand->MoveByLocal(kSwipeTime, 2.f * kSwipeX, 0.f, 0.f).SetEase(Ease::InOutSine),
                    hand->Loops()});
}

}  // namespace Tavrin::Application::Panels

namespace Tavrin::Application::Entities {

void TutorialText::Awake() {
    Text::Awake();
    // Connected from waking rather than from enabling, and released in OnDestroy, which has to
    // come before the object is gone.
    untilDestroyed_.Connect(Tavrin::Events::PostReset, Bind<&TutorialText::OnPostReset>(this));
}

void TutorialText::OnDestroy() {
    untilDestroyed_.Release();
    Text::OnDestroy();
}

void TutorialText::OnEnable() {
    Text::OnEnable();
    if (Directors::Director::IsApplicationStartedAndReset()) NameControl();
}

void TutorialText::OnPostReset() {
    // A caption inactive at this moment is skipped; OnEnable names it when it comes up.
    if (Directors::Director::IsApplicationStarted() && object().activeInHierarchy()) NameControl();
}

void TutorialText::NameControl() {
    // The other control types return here with the caption untouched.
    if (Managers::SettingsManager::settings().controlType != Settings::CharacterControlType::Hold2Fly) return;
    const std::string caption[] = {std::string(kHoldToFly)};
    SetData(caption);
}

}  // namespace Tavrin::Application::Entities
