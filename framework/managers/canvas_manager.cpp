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

void CanvasManager::Reset() {
    Handlers().Unsubscribe();
    canvas_ = nullptr;
}

}  // namespace Tavrin::Managers
