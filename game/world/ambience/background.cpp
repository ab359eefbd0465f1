/*
 * Hangs the scenery under the main camera, then during the Game phase shifts it backwards in the
 * camera's space.
 */
#include "game/world/ambience/background.h"

#include "engine/core/component.h"
#include "framework/entities/camera.h"
#include "framework/managers/camera_manager.h"
#include "game/phases/states_manager.h"

namespace Tavrin::Application::Entities {

Background::Background() {
    Wants(engine::kUpdate);
}

void Background::OnCreate() {
    if (Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        SetParent(camera, false);
    SetPosition(0.f, 0.f, 0.f);
}

void Background::Update() {
    if (!Managers::StatesManager::IsGlobalStateGame()) return;
    // Computed from the camera's whole position, so no error builds up: camera z 100 gives local z
    // -30.
    if (const Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        SetLocalPosition(-camera->GetPosition() * moveFactor);
}

}  // namespace Tavrin::Application::Entities
