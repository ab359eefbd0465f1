/*
 * Holds references to the world and UI cameras in managed state, resolving them anew on each read
 * so that callers get a current pointer or null.
 */
#include "framework/managers/camera_manager.h"

#include "framework/core/static_manager.h"
#include "framework/entities/camera.h"
#include "framework/entities/ref.h"

namespace Tavrin::Managers {
namespace {

struct State {
    Entities::Ref<Entities::Camera> camera;
    Entities::Ref<Entities::Camera> ui;
};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.CameraManager"};

}  // namespace

Entities::Camera* CameraManager::camera() {
    return Manager::state().camera.Get();
}

Entities::Camera* CameraManager::ui() {
    return Manager::state().ui.Get();
}

void CameraManager::SetCameras(Entities::Camera* camera, Entities::Camera* ui) {
    // Registered on storing rather than reading, since there is nothing to forget until cameras
    // are set.
    Manager::RegisterReset(kManager);
    Manager::state().camera = Entities::Ref<Entities::Camera>::To(camera);
    Manager::state().ui = Entities::Ref<Entities::Camera>::To(ui);
}

}  // namespace Tavrin::Managers
