#include "game/ui/panels/hud/character_position.h"

#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/camera.h"
#include "framework/entities/text.h"
#include "framework/managers/camera_manager.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/character.h"
#include "game/racers/character/character_states.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/panel_parts.h"

namespace Tavrin::Application::Entities {

namespace {

constexpr std::string_view kIdle = "Idle";
constexpr std::string_view kFinished = "Finished";
constexpr std::string_view kLosed = "Losed";

engine::render::Camera* RaceCamera() {
    Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera();
    return camera ? camera->GetCamera() : nullptr;
}

// Not yet racing: no state yet (made in a reset) or still standing at the start.
bool IsWaitingToStart(Character& racer) {
    const Character::CharacterState* state = racer.GetCurrentState();
    return state == nullptr || state->GetName() == kIdle;
}

}  // namespace

CharacterPosition::CharacterPosition() {
    Wants(engine::kLateUpdate);
}

void CharacterPosition::FindTemplateReferences() {
    if (referencesFound_) return;
    referencesFound_ = true;
    canvas_ = GetComponent<engine::ui::Canvas>();
    rectTransform = &Panels::FindPart<engine::ui::RectTransform>(object(), kLabelChild);
    text = &Panels::FindPart<Tavrin::Entities::Text>(object(), kTextChild);
}

void CharacterPosition::OnCreate() {
    Element::OnCreate();
    FindTemplateReferences();
    shown_.Clear();
    // Start bots wait for the race to start; a bot joining a running race shows at once.
    Character* racer = character.Get();
    if (!Managers::StatesManager::IsGlobalStateGame() || !racer || IsWaitingToStart(*racer))
        Hide();
    else
        Show();
}

void CharacterPosition::OnDispose() {
    CancelPendingShow();
    Element::OnDispose();
}

void CharacterPosition::Start() {
    Element::Start();
    if (canvas_) canvas_->SetWorldCamera(RaceCamera());
}

void CharacterPosition::Subscribe() {
    Element::Subscribe();
    LeaveRacer();
    Character* racer = character.Get();
    if (!racer) return;
    auto& machine = racer->GetCharacterStateMachine();
    machine.GetState(kIdle).exit += Bind<&CharacterPosition::OnCharacterExitIdleState>(this);
    machine.GetState(kFinished).enter += Bind<&CharacterPosition::OnCharacterEnterFinishState>(this);
    machine.GetState(kLosed).enter += Bind<&CharacterPosition::OnCharacterEnterLoseState>(this);
    subscribedTo_ = Tavrin::Entities::LifetimeRef<Character>(*racer);
}

void CharacterPosition::Unsubscribe() {
    Element::Unsubscribe();
    CancelPendingShow();
    LeaveRacer();
}

void CharacterPosition::LeaveRacer() {
    if (Character* racer = subscribedTo_.Get()) {
        auto& machine = racer->GetCharacterStateMachine();
        machine.GetState(kIdle).exit -= Bind<&CharacterPosition::OnCharacterExitIdleState>(this);
        machine.GetState(kFinished).enter -= Bind<&CharacterPosition::OnCharacterEnterFinishState>(this);
        machine.GetState(kLosed).enter -= Bind<&CharacterPosition::OnCharacterEnterLoseState>(this);
    }
    subscribedTo_.Reset();
}

void CharacterPosition::OnDestroy() {
    Unsubscribe();
    Element::OnDestroy();
}

void CharacterPosition::OnCharacterExitIdleState() {
    CancelPendingShow();
    // Not a tween of the label: an inactive label's own tweens do not run.
    pendingShow_ = engine::tween::NewSequence().AppendInterval(showDelay).AppendCallback([this] {
        pendingShow_ = {};
        Show();
    });
}

void CharacterPosition::OnCharacterEnterFinishState() {
    Hide();
}

void CharacterPosition::OnCharacterEnterLoseState() {
    Hide();
}

void CharacterPosition::Show() {
    Activate();
    // Placed now, not at the next late step, so it never shows a frame where it last stood.
    UpdateText();
    UpdatePosition();
}

void CharacterPosition::Hide() {
    // A racer that finishes or loses within the delay keeps its label hidden.
    CancelPendingShow();
    Deactivate();
}

void CharacterPosition::CancelPendingShow() {
    if (pendingShow_.IsActive()) pendingShow_.Kill(false);
    pendingShow_ = {};
}

void CharacterPosition::LateUpdate() {
    Element::LateUpdate();
    UpdateText();
    UpdatePosition();
}

void CharacterPosition::UpdateText() {
    const Character* racer = character.Get();
    if (!racer || !text) return;
    shown_.ShowPosition(*text, Managers::CharactersManager::GetCharacterPosition(*racer));
}

void CharacterPosition::UpdatePosition() {
    const Character* racer = character.Get();
    engine::render::Camera* camera = RaceCamera();
    if (!racer || !camera || !rectTransform) return;
    if (canvas_ && canvas_->worldCamera() != camera) canvas_->SetWorldCamera(camera);
    const glm::vec3 point = camera->WorldToViewportPoint(racer->GetPosition());
    const glm::vec2 anchor = point.z > 0.f ? glm::vec2(point.x, point.y) : glm::vec2(offScreen);
    rectTransform->anchorMin = anchor;
    rectTransform->anchorMax = anchor;
}

}  // namespace Tavrin::Application::Entities
