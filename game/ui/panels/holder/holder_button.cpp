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

void HolderButton::Awake() {
    Button::Awake();
    FindParts();
}

void HolderButton::FindParts() {
    if (partsFound_) return;
    partsFound_ = true;
    containerOpen_ = Templates::ChildComponent<Tavrin::Entities::Node>(object(), kContainerOpen);
    containerClose_ = Templates::ChildComponent<Tavrin::Entities::Node>(object(), kContainerClose);
    const auto bind = [this](std::string_view path, const Handler<>& handler) {
        if (auto* button = Templates::ChildComponent<Tavrin::Entities::Button>(object(), path))
            button->pointerClick += handler;
    };
    bind(kRewardButton, Bind<&HolderButton::OnRewardButtonPressed>(this));
    bind(kMissionsButton, Bind<&HolderButton::OnMissionsButtonPressed>(this));
    bind(kCloseButton, Bind<&HolderButton::OnCloseButtonPressed>(this));
}

void HolderButton::OnEnable() {
    Button::OnEnable();
    FindParts();
    ResetContainers();
    ResetState();
}

void HolderButton::ResetContainers() {
    for (Tavrin::Entities::Node* container : {containerOpen_, containerClose_})
        if (container) container->Deactivate();
}

void HolderButton::ResetState() {
    state_ = State::None;
    Enter(State::Close);
}

Tavrin::Entities::Node* HolderButton::ContainerOf(State state) const {
    if (state == State::Open) return containerOpen_;
    if (state == State::Close) return containerClose_;
    return nullptr;
}

void HolderButton::Enter(State next) {
    const State previous = state_;
    if (next == previous) return;
    state_ = next;
    SetInteractions(next == State::Close);
    Tavrin::Entities::Node* shown = ContainerOf(next);
    const glm::vec2 size = TargetSize(next);
    if (previous == State::None) {
        SetSize(size.x, size.y);
        if (shown) shown->Activate();
        return;
    }
    // A switch during a switch starts from where the first one got to.
    StopTweens();
    if (shown) shown->Deactivate();
    Tavrin::Entities::Node* leaving = ContainerOf(previous);
    Sequence({Delay(kFoldTime), Finish([leaving] {
                  if (leaving) leaving->Deactivate();
              })});
    Sequence({Size(kFoldTime, 0.f, size.y).SetEase(Ease::InCirc), Finish([shown] {
                  if (shown) shown->Activate();
              }),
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
    Enter(State::Close);
}

void HolderButton::OnMissionsButtonPressed() {
    ShowPopup("Missions");
    Enter(State::Close);
}

void RegisterHolderTypes() {
    Templates::ComponentTypes::Register<HolderButton>(EntityTypes::Full("HolderButton"),
                                                      "Tavrin.Entities.Button");
}

}  // namespace Tavrin::Application::Entities
