/*
 * Finds an entity's camera component, looking first on its own object and then through each
 * child's subtree in child order.
 */
#include "framework/entities/camera.h"

#include "engine/render/camera.h"

namespace Tavrin::Entities {

engine::render::Camera* Camera::GetCamera() const {
    if (auto* camera = GetComponent<engine::render::Camera>()) return camera;
    for (engine::SceneObject* child : object().children())
        if (auto* camera = child->GetComponentInChildren<engine::render::Camera>(false)) return camera;
    return nullptr;
}

}  // namespace Tavrin::Entities
