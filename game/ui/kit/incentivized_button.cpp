/*
 * Runs a button with two states around a rewarded ad. A click either shows an ad that is ready or
 * enters Fetch, whose countdown asks again at each step; an ad found on the way, or the end of the
 * count, leads back to Normal. The states only switch the display, the interactions and the
 * countdown, while the button itself shows the ad and takes its answer. Enabling must find the
 * template children first, because both the icon reset and the states use them.
 */
#include "game/ui/kit/incentivized_button.h"

#include <string>

#include "framework/core/exception.h"
#include "framework/entities/ref.h"
#include "framework/entities/text.h"
#include "framework/services/advertising.h"
#include "game/events.h"

namespace Tavrin::Application::Entities {
namespace {

using engine::tween::Ease;
using Tavrin::Entities::Node;

using Entry = StateEntry<IncentivizedButton::IncentivizedButtonState>;
constexpr Entry kStates[] = {Entry::Of<IncentivizedButton::Normal>(), Entry::Of<IncentivizedButton::Fetch>()};

// These two follow the order of the pop_.Add calls in FindTemplateReferences: the icon first, the
// waiting display second.
constexpr int kIconState = 0;
constexpr int kFetchState = 1;

}  // namespace

IncentivizedButton::IncentivizedButton() {
    // Both the icon and the waiting display grow in from half size and fade, and leave the same way.
    pop_.popIn = {0.5f, 0.f, 0.1f, Ease::OutSine};
    pop_.putAway = {0.5f, 0.f, 0.1f, Ease::InSine};
}

IncentivizedButton::~IncentivizedButton() = default;

IncentivizedButton::Machine& IncentivizedButton::states() {
    if (!states_)
        states_ = std::make_unique<Machine>(this, StateTables<IncentivizedButtonState>{},
                                            StateTables<IncentivizedButtonState>{kStates});
    return *states_;
}

// Reads states_ directly, since going through states() would build the machine just to ask for a
// name.
std::string_view IncentivizedButton::currentStateName() const {
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

// A missing child object throws, while a missing component on a found child is added. Every lookup
// comes before the first pop_.Add and the flag is set last, so a throw leaves nothing half added
// and the next enable searches again.
void IncentivizedButton::FindTemplateReferences() {
    const auto child = [this](std::string_view path) -> engine::SceneObject& {
        engine::SceneObject* found = object().FindChild(path);
        if (found == nullptr)
            throw Exception("rewarded button \"" + object().name() + "\" has no child object \"" +
                            std::string(path) + "\"");
        return *found;
    };
    const auto node = [&child](std::string_view path) -> Node& {
        engine::SceneObject& found = child(path);
        Node* n = found.GetComponent<Node>();
        return n != nullptr ? *n : found.AddComponent<Node>();
    };
    iconAndroid = &node(kIconAndroidChild);
    iconIos = &node(kIconIosChild);
    fetch = &node(kFetchChild);
    iconFetch = &node(kIconFetchChild);
    engine::SceneObject& text = child(kFetchTextChild);
    fetchText = text.GetComponent<Tavrin::Entities::Text>();
    if (fetchText == nullptr) fetchText = &text.AddComponent<Tavrin::Entities::Text>();
    // This platform shows the Android icon.
    pop_.Add(*iconAndroid);
    pop_.Add(*fetch);
    referencesFound_ = true;
}

void IncentivizedButton::OnEnable() {
    Button::OnEnable();
    if (!referencesFound_) FindTemplateReferences();
    ResetIcons();
    Reset();
}

void IncentivizedButton::ResetIcons() {
    fetch->Deactivate();
    iconAndroid->Deactivate();
    iconIos->Deactivate();
    icon = iconAndroid;
    icon->Activate();
}

void IncentivizedButton::Reset() {
    states().Init("Normal");
}

bool IncentivizedButton::IsIncentivizedAvailable() {
    return Incentivized::IsAvailable(incentivizedTag);
}

void IncentivizedButton::ShowIncentivized() {
    // The ad may answer long after this button is gone or handed to another owner.
    Incentivized::Show(incentivizedTag,
                       [self = Tavrin::Entities::Ref<IncentivizedButton>(*this)](bool rewarded) {
                           IncentivizedButton* button = self.Get();
                           if (button == nullptr) return;
                           if (!rewarded) {
                               button->Shake();
                               return;
                           }
                           // The reward is optional: with no action set, a watched ad ends
                           // quietly.
                           if (button->incentivizedAction) button->incentivizedAction();
                       });
}

void IncentivizedButton::Shake() {
    shake_.Play(*this);
    Events::ButtonFailed.Call();
}

void IncentivizedButton::OnPointerClick() {
    Button::OnPointerClick();
    if (IsIncentivizedAvailable())
        ShowIncentivized();
    else
        states().ChangeState("Fetch");
}

void IncentivizedButton::StartCountdown() {
    // The steps come at about 0, 1, 2, 3 and 4 seconds and show 5, 4, 3, 2 and 1; the give-up
    // follows at 5 seconds.
    counter_ = 0;
    // One sequence on the button: a step and a second's wait, five times over, then the give-up.
    for (int i = 0; i < fetchInterval; ++i) {
        Finish([this] { CountdownStep(); });
        Delay(1.f);
    }
    Finish([this] {
        // The handle is dropped before the state changes, so Fetch::OnExit does not kill the
        // sequence that is running this very callback.
        countdown_ = {};
        Shake();
        states().ChangeState("Normal");
    });
    countdown_ = Sequence();
}

void IncentivizedButton::CountdownStep() {
    // With fetchInterval 5, counter_ 0 shows 5 and counter_ 4 shows 1. The number is drawn before
    // the ad is checked, so even a step that finds an ad updates the text.
    fetchText->SetData({fetchInterval - counter_});
    ++counter_;
    fetchText->StopTweens();
    fetchText->Sequence({fetchText->Scale(0.1f, 1.f).SetEase(Ease::InSine),
                         fetchText->Scale(0.9f, 1.2f).SetEase(Ease::InSine)});
    if (!IsIncentivizedAvailable()) return;
    // Only the countdown ends here: a shake or a press animation on the button plays on.
    const Tavrin::Entities::TweenSequence countdown = countdown_;
    // The member is cleared first so that Fetch::OnExit, reached through the change to Normal, has
    // no countdown left to end. The kill through the copy cancels the later steps and the give-up,
    // which would otherwise shake a button that has already shown its ad.
    countdown_ = {};
    countdown.Kill();
    ShowIncentivized();
    states().ChangeState("Normal");
}

void IncentivizedButton::Normal::OnEnter(State* previousState) {
    IncentivizedButtonState::OnEnter(previousState);
    host->EnableInteractions();
    host->SetScale(1.f);
    // Without a previous state the icon is shown unanimated; coming back from Fetch it pops in.
    host->pop_.Show(kIconState, previousState != nullptr);
}

void IncentivizedButton::Fetch::OnEnter(State* previousState) {
    IncentivizedButtonState::OnEnter(previousState);
    // No second tap can start another countdown while this one runs; Normal::OnEnter turns
    // interactions on again.
    host->DisableInteractions();
    host->pop_.Show(kFetchState);
    Node& spinner = *host->iconFetch;
    // Both spinner sequences loop without end, so those of an earlier wait must stop before new
    // ones start from a known scale and rotation.
    spinner.StopTweens();
    spinner.SetScale(1.f);
    spinner.SetLocalRotation(0.f, 0.f, 0.f);
    // Each incremental loop goes on from where the last one ended: -100 after one second, -200
    // after two, with no jump back.
    spinner.Sequence(
        {spinner.RotateByLocal(1.f, -100.f), spinner.Loops(-1, engine::tween::LoopType::Incremental)});
    spinner.Sequence({spinner.Scale(0.5f, 1.2f).SetEase(Ease::InOutSine),
                      spinner.Scale(0.5f, 0.9f).SetEase(Ease::InOutSine), spinner.Loops()});
    host->StartCountdown();
}

void IncentivizedButton::Fetch::OnExit(State* nextState) {
    IncentivizedButtonState::OnExit(nextState);
    // When something else ends the wait, the remaining steps must not show an ad or shake the
    // button from another state.
    if (host->countdown_.IsActive()) host->countdown_.Kill();
    host->countdown_ = {};
}

}  // namespace Tavrin::Application::Entities
