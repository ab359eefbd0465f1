/*
 * Looks a material up by name once, then hands that same shared pointer to two passes over the
 * object tree, one for each kind of renderer.
 */
#include "game/racers/character/skin_material.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/resources/resource_caches.h"

namespace Tavrin::Application::Entities {

namespace {

template <class R>
void Apply(engine::SceneObject& root, const std::shared_ptr<engine::render::Material>& material) {
    // Kept between calls: a bot joining the race is dressed without allocating.
    static std::vector<R*> renderers;
    renderers.clear();
    root.GetComponentsInChildren<R>(renderers, true);
    for (R* renderer : renderers) renderer->SetSharedMaterial(material);
    // Drops the renderer pointers so none outlives its object in the static list, while clear()
    // keeps the capacity; each renderer type has its own list.
    renderers.clear();
}

}  // namespace

void ApplySkinMaterial(engine::SceneObject& root, std::string_view materialName) {
    const std::shared_ptr<engine::render::Material>& material =
        Managers::MaterialsManager::GetMaterialByName(materialName);
    Apply<engine::render::MeshRenderer>(root, material);
    Apply<engine::render::SkinnedMeshRenderer>(root, material);
}

}  // namespace Tavrin::Application::Entities
