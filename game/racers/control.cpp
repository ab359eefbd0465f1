#include "game/racers/control.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/layers.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"

namespace Tavrin::Application::Entities {

Control::Control() {
    Wants(engine::kUpdate);
    // The pointer state is the process's, not the surface's: it outlives the object.
    ResetRegistry::Register("Tavrin.Application.Entities.Control", &Control::ResetForTests);
}

Control& Control::CreateOn(engine::SceneObject& canvas) {
    engine::SceneObject* object = engine::SceneObject::Create("Control", &canvas);
    object->SetLayer(engine::Layers::kUI);
    auto& rect = object->AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    rect.anchoredPosition = {0.f, 0.f};
    rect.sizeDelta = {0.f, 0.f};
    // An invisible image makes the whole screen a raycast target.
    object->AddComponent<engine::ui::Image>().color = {1.f, 1.f, 1.f, 0.f};
    Control& control = object->AddComponent<Control>();
    object->SetSiblingIndex(0);
    control.Create(true);
    control.Subscribe();
    return control;
}

void Control::ScriptPress(engine::MainLoop& loop, std::int64_t frame, glm::vec2 position) {
    loop.AddHook(engine::Stage::Input, "game.scriptedPress",
                 [frame, position, current = std::int64_t{0}]() mutable {
                     if (current == frame)
                         engine::Input::PushPointer(engine::PointerEvent::Type::Down, position);
                     if (current == frame + 1)
                         engine::Input::PushPointer(engine::PointerEvent::Type::Up, position);
                     ++current;
                 });
}

float Control::ScaleRelativeToVelocity(float velocity, float maxFallSpeed, float maxUpSpeed) {
    const float span = maxUpSpeed + maxFallSpeed;
    if (span <= 0.f) return 0.5f;
    return std::clamp((velocity + maxFallSpeed) / span, 0.f, 1.f);
}

void Control::CalculateScaleRelativeToPlayer() {
    PlayerMotion motion;
    if (playerMotionSource != nullptr && playerMotionSource(motion))
        scalePower = ScaleRelativeToVelocity(motion.verticalVelocity, motion.maxFallSpeed, motion.maxUpSpeed);
    else
        scalePower = 0.5f;
}

void Control::UpdateScale() {
    scalePower = std::clamp(scalePower + GetControlDelta().y / kReferenceHeight * 2.f, 0.f, 1.f);
}

void Control::ResetForTests() {
    playerMotionSource = nullptr;
    isPointerDown = false;
    scalePower = 0.5f;
    currentPointerPosition = previousPointerPosition = glm::vec2(0.f);
}

void Control::Subscribe() {
    Node::Subscribe();
    Tavrin::Events::Reset += Bind<&Control::OnReset>(this);
}

void Control::Unsubscribe() {
    Node::Unsubscribe();
    Tavrin::Events::Reset -= Bind<&Control::OnReset>(this);
}

void Control::OnDestroy() {
    // The surface goes with its world, the event stays: a destroyed surface must not stay in it.
    Tavrin::Events::Reset -= Bind<&Control::OnReset>(this);
    Node::OnDestroy();
}

void Control::SetParent(Node* parent, bool keepWorld) {
    Node::SetParent(parent, keepWorld);
    object().SetSiblingIndex(0);
}

void Control::OnPointerDown(const engine::ui::PointerEventData& data) {
    held_ = true;
    OnPointerDown(data.position);
}

void Control::OnPointerUp(const engine::ui::PointerEventData& /*data*/) {
    held_ = false;
    OnPointerUp();
}

void Control::Update() {
    if (held_) OnPointerMove(engine::Input::pointerPosition());
}

void Control::OnPointerDown(glm::vec2 position) {
    Events::PointerDown.Call();
    isPointerDown = true;
    if (Managers::StatesManager::IsGlobalStateMenu())
        Managers::StatesManager::ChangeGlobalState<Controllers::GlobalStateMachine::Game>();
    CalculateScaleRelativeToPlayer();
    currentPointerPosition = previousPointerPosition = position;
}

void Control::OnPointerUp() {
    Events::PointerUp.Call();
    isPointerDown = false;
    previousPointerPosition = currentPointerPosition;
}

void Control::OnPointerMove(glm::vec2 position) {
    Events::PointerMove.Call();
    previousPointerPosition = currentPointerPosition;
    currentPointerPosition = position;
    UpdateScale();
}

void Control::OnReset() {
    CalculateScaleRelativeToPlayer();
}

}  // namespace Tavrin::Application::Entities
