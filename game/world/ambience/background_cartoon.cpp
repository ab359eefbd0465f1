/*
 * Adds a second motion to the base background by sliding one child container along z as the camera
 * moves. ApplyValues must come before OnCreate, which resolves the path and stores the start
 * position that Update builds on.
 */
#include "game/world/ambience/background_cartoon.h"

#include <spdlog/spdlog.h>

#include "engine/core/scene_object.h"
#include "framework/entities/camera.h"
#include "framework/entities/node.h"
#include "framework/managers/camera_manager.h"

namespace Tavrin::Application::Entities {

const engine::data::FieldTable<BackgroundCartoon::Values>& BackgroundCartoon::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"flyingObjectsContainer", &Values::flyingObjectsContainer}};
    return table;
}

void BackgroundCartoon::OnCreate() {
    Background::OnCreate();
    // Cleared first, so a failed lookup leaves null, which Update reads as nothing to move.
    flyingObjectsContainer = nullptr;
    engine::SceneObject* holder = containerPath_.empty() ? nullptr : object().FindChild(containerPath_);
    if (holder) flyingObjectsContainer = holder->GetComponent<Tavrin::Entities::Node>();
    if (!flyingObjectsContainer) {
        // Scenery only: the background still stands, its flying objects stay put.
        spdlog::error("Background <b>{}</b>: no flying-objects container with a Node at <b>{}</b>",
                      object().name(), containerPath_);
        return;
    }
    containerStartPosition = flyingObjectsContainer->GetLocalPosition();
}

void BackgroundCartoon::Update() {
    Background::Update();
    if (!flyingObjectsContainer) return;
    // Built on the stored start, not on the current z, so repeated frames don't add up: start z 5
    // and camera z 10 give 25.
    if (const Tavrin::Entities::Camera* camera = Tavrin::Managers::CameraManager::camera())
        flyingObjectsContainer->SetLocalPositionZ(containerStartPosition.z +
                                                  camera->GetPositionZ() * flyingObjectsMoveFactor);
}

}  // namespace Tavrin::Application::Entities
