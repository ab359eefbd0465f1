#include "game/racers/character/parts/preview_driver.h"

#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "engine/render/mesh_renderer.h"
#include "game/events.h"

namespace Tavrin::Application::Entities {

namespace {

// A stream of its own: a dance picked in a menu must not move the race's draws.
engine::RandomStream& DanceRandom() {
    static engine::RandomStream stream(0x5EED);
    return stream;
}

}  // namespace

const engine::data::FieldTable<PreviewDriver::Values>& PreviewDriver::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"dancesCount", &Values::dancesCount}};
    return table;
}

void PreviewDriver::OnCreate() {
    Driver::OnCreate();
    if (animator == nullptr) animator = object().GetComponentInChildren<engine::fx::Animator>(true);
    std::vector<engine::render::MeshRenderer*> meshes;
    object().GetComponentsInChildren(meshes, true);
    for (engine::render::MeshRenderer* mesh : meshes) mesh->object().SetActive(false);
}

void PreviewDriver::PlayPreviewAnimation() {
    if (animator != nullptr) animator->Play(driverPreviewAnimationName);
}

void PreviewDriver::OnSkinFromChestUnlocked() {
    PlayPreviewAnimation();
    SkinCollected();
}

void PreviewDriver::SkinCollected() {
    if (animator == nullptr) return;
    // A template with no dances set keeps the first one rather than an empty range.
    const int dance = DanceRandom().Range(1, std::max(dancesCount, 1) + 1);
    animator->SetFloat(danceTypeAnimatorValue, static_cast<float>(dance));
}

void PreviewDriver::Subscribe() {
    Driver::Subscribe();
    if (listening_) return;
    listening_ = true;
    Connect(Events::SkinFromChestUnlocked, Bind<&PreviewDriver::OnSkinFromChestUnlocked>(this));
}

void PreviewDriver::Unsubscribe() {
    Driver::Unsubscribe();
    listening_ = false;
}

}  // namespace Tavrin::Application::Entities
