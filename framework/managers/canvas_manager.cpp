#include "framework/managers/canvas_manager.h"

#include "engine/ui/canvas.h"
#include "framework/core/events.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/managers/camera_manager.h"

namespace Tavrin::Managers {

void CanvasManager::EnsureInitialized() {
    if (initialized_) return;
    initialized_ = true;
    Events::DirectorStarted += &CanvasManager::OnDirectorStarted;
}

Entities::Canvas* CanvasManager::canvas() {
    return canvas_.Get();
}

void CanvasManager::SetCanvas(Entities::Canvas* canvas) {
    EnsureInitialized();
    canvas_ = Entities::Ref<Entities::Canvas>::To(canvas);
}

void CanvasManager::OnDirectorStarted() {
    Entities::Canvas* entity = canvas_.Get();
    if (!entity || !CameraManager::ui()) return;
    if (auto* canvas = entity->GetComponent<engine::ui::Canvas>())
        canvas->SetWorldCamera(CameraManager::ui()->GetCamera());
}

void CanvasManager::ResetForTests() {
    if (initialized_) Events::DirectorStarted -= &CanvasManager::OnDirectorStarted;
    initialized_ = false;
    canvas_ = nullptr;
}

}  // namespace Tavrin::Managers
