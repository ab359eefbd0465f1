/*
 * Creates the game's standing objects from prefab templates in two stages. EnsureInitialized, run
 * as a load phase, makes the cameras, the canvas, the misc objects and the presentations, in that
 * order, since the presentations need the canvas as their parent. OnApplicationLoaded adds the
 * auto objects later, through the subscription made when the manager starts.
 */
#include "framework/managers/scenes_manager.h"

#include <algorithm>

#include "engine/core/load_phases.h"
#include "engine/data/data.h"
#include "engine/render/camera.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/entities/presentation.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Managers {
namespace {

using TemplatePtr = std::shared_ptr<const Templates::Template>;

constexpr std::string_view kName = "Tavrin.Managers.ScenesManager";

// Nothing but its handlers.
struct State {};
using Manager = StaticManager<State>;

// The orderInParent a template stores for its presentation; the class default when it stores none.
int OrderInParent(const Templates::Template& prefab) {
    // Reads the order from the template's stored values, so nothing has to be instantiated just to
    // sort it. The first component that is a presentation decides.
    Presentations::Presentation::Values values;
    for (const Templates::ObjectTemplate::Component& c : prefab.root().components) {
        if (!Templates::ComponentTypes::IsA(c.type, typeid(Presentations::Presentation))) continue;
        engine::data::Read(c.values, values, prefab.source());
        break;
    }
    return values.orderInParent;
}

void InstantiateAll(std::string_view folder) {
    for (const TemplatePtr& prefab : PrefabsManager::GetPrefabs<Entities::Node>({folder}))
        PrefabsManager::Instantiate<Entities::Node>(*prefab);
}

}  // namespace

// As a member it can reach the private OnApplicationLoaded.
Subscriptions& ScenesManager::Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::ApplicationLoaded, &ScenesManager::OnApplicationLoaded)});
    return handlers;
}

std::vector<TemplatePtr> ScenesManager::PresentationTemplatesInOrder() {
    struct Entry {
        int order;
        TemplatePtr prefab;
    };
    std::vector<Entry> entries;
    for (TemplatePtr& prefab : PrefabsManager::GetPrefabs<Presentations::Presentation>()) {
        // Must come before the push_back, which moves the pointer away.
        const int order = OrderInParent(*prefab);
        entries.push_back({order, std::move(prefab)});
    }
    // Templates A, B and C with orders 5, 0 and 5 come out as B, A, C.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    std::vector<TemplatePtr> result;
    result.reserve(entries.size());
    for (Entry& e : entries) result.push_back(std::move(e.prefab));
    return result;
}

void ScenesManager::EnsureInitialized() {
    // The scene it builds belongs to its world; only the subscription is the manager's.
    static constexpr Manager::Definition kManager{.handlers = &Handlers};
    // A repeated call ends here; going on would build a second set of cameras, canvas and
    // presentations.
    if (!Manager::Start(kManager)) return;

    auto& camera = PrefabsManager::Instantiate<Entities::Camera>(mainCameraPath);
    auto& ui = PrefabsManager::Instantiate<Entities::Camera>(uiCameraPath);
    // Handed over before the canvas, misc objects and presentations are made, so that code run by
    // their creation can already ask CameraManager for them.
    CameraManager::SetCameras(&camera, &ui);
    // Without a render camera on the main one, the UI camera is left unstacked.
    if (engine::render::Camera* main = camera.GetCamera()) main->AddToStack(ui.GetCamera());

    auto& canvas = PrefabsManager::Instantiate<Entities::Canvas>();
    CanvasManager::SetCanvas(&canvas);

    InstantiateAll(miscPath);

    for (const TemplatePtr& prefab : PresentationTemplatesInOrder()) {
        auto& presentation = PrefabsManager::Instantiate<Presentations::Presentation>(*prefab);
        // Parented one by one in sorted order, which is what gives the canvas its drawing order.
        presentation.SetParent(&canvas, false);
    }
}

void ScenesManager::OnApplicationLoaded() {
    InstantiateAll(autoPath);
}

void ScenesManager::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "ScenesManager", &EnsureInitialized);
}

}  // namespace Tavrin::Managers
