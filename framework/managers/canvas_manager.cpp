#include "framework/managers/canvas_manager.h"

#include "engine/ui/canvas.h"
#include "framework/core/events.h"
#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/managers/camera_manager.h"

namespace Tavrin::Managers {

namespace {

constexpr std::string_view kName = "Tavrin.Managers.CanvasManager";

Subscriptions& Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::DirectorStarted, &CanvasManager::OnDirectorStarted)});
    return handlers;
}

}  // namespace

void CanvasManager::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    ResetRegistry::Register(kName, &CanvasManager::Reset);
    Handlers().Subscribe();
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

void CanvasManager::Reset() {
    Handlers().Unsubscribe();
    canvas_ = nullptr;
}

}  // namespace Tavrin::Managers
