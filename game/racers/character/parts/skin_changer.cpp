/*
 * Puts a numbered mesh on the node, so prefix "body_" with index 3 asks the mesh cache for
 * "body_3"; a node without a mesh filter is left alone.
 */
#include "game/racers/character/parts/skin_changer.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "framework/resources/resource_caches.h"

namespace Tavrin::Application::Entities {

void SkinChanger::SetSkin(int index) {
    auto* filter = GetComponent<engine::render::MeshFilter>();
    if (filter == nullptr) return;
    filter->SetSharedMesh(Tavrin::Managers::MeshesManager::GetMeshesByName(prefix + std::to_string(index)));
}

}  // namespace Tavrin::Application::Entities
