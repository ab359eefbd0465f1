#include "game/world/generation/generation_anchor.h"

#include "engine/core/transform.h"
#include "framework/entities/camera.h"
#include "framework/entities/ref.h"
#include "framework/managers/camera_manager.h"

namespace Tavrin::Application::Generation {

namespace {
// Held by id: a followed object destroyed without a Follow(nullptr) hands the anchor back to the
// main camera instead of leaving it reading freed memory.
Tavrin::Entities::Ref<const engine::Transform> followed;
}  // namespace

float GenerationAnchor::z() {
    if (const engine::Transform* transform = followed.Get()) return transform->position().z;
    if (Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        return camera->transform().position().z;
    return 0.f;
}

void GenerationAnchor::Follow(const engine::Transform* transform) {
    followed = Tavrin::Entities::Ref<const engine::Transform>::To(transform);
}

}  // namespace Tavrin::Application::Generation
