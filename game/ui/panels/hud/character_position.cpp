#include "game/ui/panels/hud/character_position.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/drawing.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/entities/camera.h"
#include "framework/entities/text.h"
#include "framework/managers/camera_manager.h"
#include "game/layers.h"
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

// The labels shown now, kept with room for a full field so a race adds none.
std::vector<CharacterPosition*>& ShownLabels() {
    static std::vector<CharacterPosition*> shown = [] {
        std::vector<CharacterPosition*> room;
        room.reserve(32);
        return room;
    }();
    return shown;
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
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
    group_ = GetComponent<engine::ui::CanvasGroup>();
    if (!group_) group_ = &object().AddComponent<engine::ui::CanvasGroup>();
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

void CharacterPosition::OnEnable() {
    Element::OnEnable();
    auto& shown = ShownLabels();
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
}

void CharacterPosition::OnDisable() {
    auto& shown = ShownLabels();
    shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
    Element::OnDisable();
}

void CharacterPosition::Start() {
    Element::Start();
    if (canvas_) canvas_->SetWorldCamera(RaceCamera());
}

// A label that never woke gets no OnDestroy: its racer, checked first, is left here.
CharacterPosition::~CharacterPosition() {
    LeaveRacer();
}

void CharacterPosition::Subscribe() {
    Element::Subscribe();
    LeaveRacer();
    Character* racer = character.Get();
    if (!racer) return;
    auto& machine = racer->GetCharacterStateMachine();
    racerStates_.Connect(machine.GetState(kIdle).exit,
                         Bind<&CharacterPosition::OnCharacterExitIdleState>(this));
    racerStates_.Connect(machine.GetState(kFinished).enter,
                         Bind<&CharacterPosition::OnCharacterEnterFinishState>(this));
    racerStates_.Connect(machine.GetState(kLosed).enter,
                         Bind<&CharacterPosition::OnCharacterEnterLoseState>(this));
    subscribedTo_ = Tavrin::Entities::LifetimeRef<Character>(*racer);
}

void CharacterPosition::Unsubscribe() {
    Element::Unsubscribe();
    CancelPendingShow();
    LeaveRacer();
}

void CharacterPosition::LeaveRacer() {
    // A racer that is gone took its machine along: nothing is left to leave.
    if (subscribedTo_.Get())
        racerStates_.Release();
    else
        racerStates_.Forget();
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
    // Placed now, not at the next late step, so it never shows a frame where it last stood; until
    // the frame's layout, in sight is enough to be drawn.
    UpdateText();
    UpdatePosition();
    Draw(inSight_);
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
    // Where a label stands and what it says only ever reach the picture.
    if (!engine::NothingIsDrawn()) LayOutShownLabels();
}

void CharacterPosition::LayOutShownLabels() {
    static std::int64_t laidOutFrame = -1;
    if (laidOutFrame == engine::Time::frameCount()) return;
    laidOutFrame = engine::Time::frameCount();
    auto& shown = ShownLabels();
    for (CharacterPosition* label : shown) {
        label->UpdateText();
        label->UpdatePosition();
    }
    std::sort(shown.begin(), shown.end(), [](const CharacterPosition* a, const CharacterPosition* b) {
        return a->distance_ < b->distance_;
    });
    // Each box once: every label is held against each nearer one drawn.
    for (CharacterPosition* label : shown) label->box_ = label->CanvasBox();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        CharacterPosition& label = *shown[i];
        bool drawn = label.inSight_;
        for (std::size_t j = 0; drawn && j < i; ++j)
            if (shown[j]->isDrawn() && Overlap(label.box_, shown[j]->box_)) drawn = false;
        label.Draw(drawn);
    }
}

bool CharacterPosition::isDrawn() const {
    return object().activeInHierarchy() && group_ != nullptr && group_->alpha > 0.f;
}

// By the group's alpha, not by turning the canvas off: the canvas keeps collecting its graphics,
// so the room its lists grew to in the first race serves every later one.
void CharacterPosition::Draw(bool drawn) {
    if (group_) group_->alpha = drawn ? 1.f : 0.f;
}

glm::vec4 CharacterPosition::CanvasBox() const {
    if (!canvas_ || !rectTransform) return glm::vec4(0.f);
    const glm::vec4 frame = canvas_->rootFrame().rect;
    const glm::vec2 size(frame.z - frame.x, frame.w - frame.y);
    const glm::vec2 corner = glm::vec2(frame.x, frame.y) + rectTransform->anchorMin * size +
                             rectTransform->anchoredPosition -
                             rectTransform->pivot * rectTransform->sizeDelta;
    return {corner, corner + rectTransform->sizeDelta};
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
    const glm::vec3 target = racer->GetPosition() + glm::vec3(0.f, sightHeight, 0.f);
    const glm::vec3 point = camera->WorldToViewportPoint(target);
    const glm::vec2 anchor = point.z > 0.f ? glm::vec2(point.x, point.y) : glm::vec2(offScreen);
    rectTransform->anchorMin = anchor;
    rectTransform->anchorMax = anchor;

    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 line = target - eye;
    distance_ = glm::length(line);
    const bool inView =
        point.z > 0.f && anchor.x >= 0.f && anchor.x <= 1.f && anchor.y >= 0.f && anchor.y <= 1.f;
    engine::physics::RaycastHit hit;
    inSight_ = inView && distance_ <= maxDistance &&
               !engine::physics::Raycast(eye, line / distance_, hit, distance_, kGroundMask,
                                         engine::physics::QueryTriggers::Ignore);
}

}  // namespace Tavrin::Application::Entities
