/*
 * Turns touches on the surface into pointer events and a steering power from 0 to 1, kept in
 * static state. A press takes its starting power from the player's vertical speed, moves while
 * held shift it by the vertical drag, and a release leaves it where it was.
 */
#include "game/racers/control.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/managers/prefabs_manager.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"

namespace Tavrin::Application::Entities {

Control::Control() {
    // The pointer state is the process's, not the surface's: it outlives the object.
    ResetRegistry::Register("Tavrin.Application.Entities.Control", &Control::Reset);
}

Control& Control::Instantiate(Tavrin::Entities::Node& canvas) {
    Control& control = Tavrin::Managers::PrefabsManager::Instantiate<Control>(prefab);
    control.SetParent(&canvas, false);
    return control;
}

void Control::ScriptPress(engine::MainLoop& loop, std::int64_t frame, glm::vec2 position) {
    loop.AddHook(engine::Stage::Input, "game.scriptedPress",
                 [frame, position, current = std::int64_t{0}]() mutable {
                     if (current == frame)
                         engine::Input::PushPointer(engine::PointerEvent::Type::Down, position);
                     if (current == frame + 1)
                         engine::Input::PushPointer(engine::PointerEvent::Type::Up, position);
                     // Counts the hook's own runs, so the press and release each happen once, in
                     // consecutive runs.
                     ++current;
                 });
}

float Control::ScaleRelativeToVelocity(float velocity, float maxFallSpeed, float maxUpSpeed) {
    const float span = maxUpSpeed + maxFallSpeed;
    // Without a positive span there is no range to scale in, and a zero span would divide by zero.
    if (span <= 0.f) return 0.5f;
    // With limits of 10 down and 30 up, velocity 0 gives 10 / 40 = 0.25.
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
    // A y delta of 270 pixels adds 270 / 1080 * 2 = 0.5, so a power of 0.7 stops at 1.
    scalePower = std::clamp(scalePower + GetControlDelta().y / kReferenceHeight * 2.f, 0.f, 1.f);
}

void Control::Reset() {
    // Until a source is set again, presses start from 0.5.
    playerMotionSource = nullptr;
    isPointerDown = false;
    scalePower = 0.5f;
    currentPointerPosition = previousPointerPosition = glm::vec2(0.f);
}

void Control::Subscribe() {
    Button::Subscribe();
    Connect(Tavrin::Events::Reset, Bind<&Control::OnReset>(this));
}

void Control::SetParent(Node* parent, bool keepWorld) {
    Button::SetParent(parent, keepWorld);
    object().SetSiblingIndex(0);
}

void Control::OnPointerDown(const engine::ui::PointerEventData& data) {
    // Stored before the button's press, because the OnPointerDown without parameters reads it.
    pressPosition_ = data.position;
    Button::OnPointerDown(data);
}

void Control::OnPointerDown() {
    Events::PointerDown.Call();
    isPointerDown = true;
    if (Managers::StatesManager::IsGlobalStateMenu())
        Managers::StatesManager::ChangeGlobalState<Controllers::GlobalStateMachine::Game>();
    CalculateScaleRelativeToPlayer();
    // Both start at the press, so the first move is not measured from where the last drag ended.
    currentPointerPosition = previousPointerPosition = pressPosition_;
}

void Control::OnPointerUp() {
    Events::PointerUp.Call();
    isPointerDown = false;
    // Makes the delta zero, so the last drag is not still reported after the release.
    previousPointerPosition = currentPointerPosition;
}

void Control::OnPointerMove() {
    Events::PointerMove.Call();
    // Has to be saved before the new position overwrites it; UpdateScale then reads the
    // difference.
    previousPointerPosition = currentPointerPosition;
    currentPointerPosition = engine::Input::pointerPosition();
    UpdateScale();
}

void Control::OnReset() {
    CalculateScaleRelativeToPlayer();
}

}  // namespace Tavrin::Application::Entities
