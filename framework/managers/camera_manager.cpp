#include "framework/managers/camera_manager.h"

#include "framework/entities/camera.h"

namespace Tavrin::Managers {

Entities::Camera* CameraManager::camera() {
    return camera_.Get();
}

Entities::Camera* CameraManager::ui() {
    return ui_.Get();
}

void CameraManager::SetCameras(Entities::Camera* camera, Entities::Camera* ui) {
    camera_ = Entities::Ref<Entities::Camera>::To(camera);
    ui_ = Entities::Ref<Entities::Camera>::To(ui);
}

}  // namespace Tavrin::Managers
