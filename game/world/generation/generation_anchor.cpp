#include "game/world/generation/generation_anchor.h"

#include "engine/core/transform.h"
#include "framework/entities/camera.h"
#include "framework/managers/camera_manager.h"

namespace Tavrin::Application::Generation {

namespace {
const engine::Transform* followed = nullptr;
}

float GenerationAnchor::z() {
    if (followed) return followed->position().z;
    if (Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        return camera->transform().position().z;
    return 0.f;
}

void GenerationAnchor::Follow(const engine::Transform* transform) {
    followed = transform;
}

}  // namespace Tavrin::Application::Generation
