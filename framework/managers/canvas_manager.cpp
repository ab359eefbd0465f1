/*
 * Remembers the interface canvas and, when the director starts, hands it the UI camera taken from
 * CameraManager. Setting the canvas also starts the manager, which joins the event through
 * Handlers.
 */
#include "framework/managers/canvas_manager.h"

#include "engine/ui/canvas.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/entities/ref.h"
#include "framework/managers/camera_manager.h"

namespace Tavrin::Managers {

namespace {

struct State {
    Entities::Ref<Entities::Canvas> canvas;
};
using Manager = StaticManager<State>;

// Built on the first call, so the subscription list does not depend on the initialization order of
// globals in other files.
Subscriptions& Handlers() {
    static Subscriptions handlers(
        "Tavrin.Managers.CanvasManager",
        {Subscriptions::On(Events::DirectorStarted, &CanvasManager::OnDirectorStarted)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

}  // namespace

void CanvasManager::EnsureInitialized() {
    Manager::Start(kManager);
}

Entities::Canvas* CanvasManager::canvas() {
    return Manager::state().canvas.Get();
}

void CanvasManager::SetCanvas(Entities::Canvas* canvas) {
    EnsureInitialized();
    Manager::state().canvas = Entities::Ref<Entities::Canvas>::To(canvas);
}

void CanvasManager::OnDirectorStarted() {
    Entities::Canvas* entity = Manager::state().canvas.Get();
    // Both the canvas and the UI camera must be set before the event arrives; this handler returns
    // without arranging another try.
    if (!entity || !CameraManager::ui()) return;
    if (auto* canvas = entity->GetComponent<engine::ui::Canvas>())
        canvas->SetWorldCamera(CameraManager::ui()->GetCamera());
}

}  // namespace Tavrin::Managers
