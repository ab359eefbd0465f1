/*
 * Drives a drawer button that folds and unfolds, and the popups reached from it. Taps, the inner
 * buttons and the reset on enable all end in Enter, which records the state and swaps the two
 * containers. Being enabled places the closed drawer at once, while later switches are animated.
 * The reward and missions buttons ask the UI state machine for a popup by name, then fold the
 * drawer.
 */
#include "game/ui/panels/holder/holder_button.h"

#include <spdlog/spdlog.h>

#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/templates/children.h"
#include "framework/templates/component_types.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

using engine::tween::Ease;
using Tavrin::Controllers::BaseUIStateMachine;

namespace {

// A popup that is not in this build is logged and skipped rather than stopping the game.
void ShowPopup(std::string_view popup) {
    if (!BaseUIStateMachine::HasInstance() || !BaseUIStateMachine::GetInstance().ContainsState(popup)) {
        spdlog::warn("The UI has no popup <b>{}</b>; the holder's button does nothing.", popup);
        return;
    }
    BaseUIStateMachine::GetInstance().ShowPopup(popup);
}

template <class S>
glm::vec2 TargetSize() {
    return {S::hostTargetWidth, S::hostTargetHeight};
}

glm::vec2 TargetSize(HolderButton::State state) {
    return state == HolderButton::State::Open ? TargetSize<HolderButton::Open>()
                                              : TargetSize<HolderButton::Close>();
}

}  // namespace

const Templates::Children<HolderButton>& HolderButton::ChildTable() {
    using C = Templates::Children<HolderButton>;
    static const C table{C::Required(std::string(kContainerOpen), &HolderButton::containerOpen_),
                         C::Required(std::string(kContainerClose), &HolderButton::containerClose_),
                         C::Required(std::string(kRewardButton), &HolderButton::rewardButton_),
                         C::Required(std::string(kMissionsButton), &HolderButton::missionsButton_),
                         C::Required(std::string(kCloseButton), &HolderButton::closeButton_)};
    return table;
}

// The child pointers must be filled before this runs: they are used here without a null check.
void HolderButton::Awake() {
    Button::Awake();
    rewardButton_->pointerClick += Bind<&HolderButton::OnRewardButtonPressed>(this);
    missionsButton_->pointerClick += Bind<&HolderButton::OnMissionsButtonPressed>(this);
    closeButton_->pointerClick += Bind<&HolderButton::OnCloseButtonPressed>(this);
}

void HolderButton::OnEnable() {
    Button::OnEnable();
    // Both containers go off first, because the first Enter after a reset turns one on and leaves
    // the other as it is.
    ResetContainers();
    ResetState();
}

void HolderButton::ResetContainers() {
    containerOpen_->Deactivate();
    containerClose_->Deactivate();
}

void HolderButton::ResetState() {
    // None makes Enter set 200 by 176 directly, with no tween. A holder already in Close would
    // otherwise return early with both containers off.
    state_ = State::None;
    Enter(State::Close);
}

Tavrin::Entities::Node& HolderButton::ContainerOf(State state) const {
    return state == State::Open ? *containerOpen_ : *containerClose_;
}

void HolderButton::Enter(State next) {
    const State previous = state_;
    if (next == previous) return;
    state_ = next;
    SetInteractions(next == State::Close);
    Tavrin::Entities::Node& shown = ContainerOf(next);
    const glm::vec2 size = TargetSize(next);
    if (previous == State::None) {
        SetSize(size.x, size.y);
        shown.Activate();
        return;
    }
    // A switch during a switch starts from where the first one got to.
    StopTweens();
    // A stopped switch can leave this container on: going back within the first 0.2 s of an
    // opening finds the closed content still active, and it must stay hidden until the width
    // reaches zero.
    shown.Deactivate();
    Tavrin::Entities::Node& leaving = ContainerOf(previous);
    Sequence({Delay(kFoldTime), Finish([&leaving] { leaving.Deactivate(); })});
    // Opening from rest, the width goes from 200 to 0 in 0.2 s, the open content comes on, then
    // the width grows to 400 in 0.5 s. The sequence above hides the old content at the same 0.2 s
    // mark.
    Sequence({Size(kFoldTime, 0.f, size.y).SetEase(Ease::InCirc), Finish([&shown] { shown.Activate(); }),
              Size(kUnfoldTime, size.x, size.y).SetEase(Ease::OutCirc)});
}

void HolderButton::OnPointerClick() {
    Button::OnPointerClick();
    if (state_ == State::Close) Enter(State::Open);
}

void HolderButton::OnCloseButtonPressed() {
    Enter(State::Close);
}

void HolderButton::OnRewardButtonPressed() {
    ShowPopup("DailyRewards");
    // Reached even when ShowPopup only logged a warning, so the drawer folds either way.
    Enter(State::Close);
}

void HolderButton::OnMissionsButtonPressed() {
    ShowPopup("Missions");
    Enter(State::Close);
}

void RegisterHolderTypes() {
    EntityTypes::Concrete<HolderButton, Tavrin::Entities::Button>("HolderButton");
}

}  // namespace Tavrin::Application::Entities
