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

void CanvasManager::SetCanvas(Entities::Canvas* canvas) {
    EnsureInitialized();
    canvas_ = canvas;
}

void CanvasManager::OnDirectorStarted() {
    if (!canvas_ || !CameraManager::ui()) return;
    if (auto* canvas = canvas_->GetComponent<engine::ui::Canvas>())
        canvas->SetWorldCamera(CameraManager::ui()->GetCamera());
}

void CanvasManager::ResetForTests() {
    if (initialized_) Events::DirectorStarted -= &CanvasManager::OnDirectorStarted;
    initialized_ = false;
    canvas_ = nullptr;
}

}  // namespace Tavrin::Managers
