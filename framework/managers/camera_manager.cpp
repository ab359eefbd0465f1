#include "framework/managers/camera_manager.h"

#include "framework/core/reset_registry.h"
#include "framework/entities/camera.h"

namespace Tavrin::Managers {

Entities::Camera* CameraManager::camera() {
    return camera_.Get();
}

Entities::Camera* CameraManager::ui() {
    return ui_.Get();
}

void CameraManager::SetCameras(Entities::Camera* camera, Entities::Camera* ui) {
    ResetRegistry::Register("Tavrin.Managers.CameraManager", &Reset);
    camera_ = Entities::Ref<Entities::Camera>::To(camera);
    ui_ = Entities::Ref<Entities::Camera>::To(ui);
}

void CameraManager::Reset() {
    camera_ = nullptr;
    ui_ = nullptr;
}

}  // namespace Tavrin::Managers
