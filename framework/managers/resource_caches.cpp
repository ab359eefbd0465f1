/*
 * Gives meshes, sprites and materials one shared, lazily made name lookup each. The three managers
 * hold no state themselves: each call goes through an accessor that fixes the folder and kind, and
 * from there to a process-wide slot that makes its cache when first asked.
 */
#include "framework/managers/resource_caches.h"

#include <optional>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "framework/managers/named_asset_cache.h"

namespace Tavrin::Managers {
namespace {

// One cache per kind, made at first use and kept for the process.
template <class T>
struct CacheSlot {
    // Empty until first use, so creating the globals below at program start constructs no cache.
    std::optional<NamedAssetCache<T>> cache;
    const NamedAssetCache<T>& Get(std::string_view folder, std::string_view kind) {
        // Folder and kind count only when the cache is made; later calls ignore them. Each slot
        // therefore has a single accessor below that always passes the same pair.
        if (!cache) cache.emplace(folder, kind);
        return *cache;
    }
};

CacheSlot<engine::render::Mesh> g_meshes;
CacheSlot<engine::render::Sprite> g_sprites;
CacheSlot<engine::render::Material> g_materials;

const NamedAssetCache<engine::render::Mesh>& Meshes() {
    return g_meshes.Get("Models", "Mesh");
}
const NamedAssetCache<engine::render::Sprite>& Sprites() {
    return g_sprites.Get(SpritesManager::spritesFolderName, "Sprite");
}
const NamedAssetCache<engine::render::Material>& Materials() {
    return g_materials.Get(MaterialsManager::materialsFolderName, "Material");
}

}  // namespace

void MeshesManager::EnsureInitialized() {
    // Called only for its side effect of making the cache; once that exists, the call changes
    // nothing.
    Meshes();
}
const std::vector<std::shared_ptr<engine::render::Mesh>>& MeshesManager::GetMeshes() {
    return Meshes().all();
}
const std::shared_ptr<engine::render::Mesh>& MeshesManager::GetMeshesByName(std::string_view name) {
    return Meshes().Get(name);
}
void MeshesManager::ResetForTests() {
    // Empties the slot, so the next call makes a new cache. References obtained from the old cache
    // must not be used after this.
    g_meshes.cache.reset();
}

void SpritesManager::EnsureInitialized() {
    Sprites();
}
const std::vector<std::shared_ptr<engine::render::Sprite>>& SpritesManager::GetSprites() {
    return Sprites().all();
}
const std::shared_ptr<engine::render::Sprite>& SpritesManager::GetSpritesByName(std::string_view name) {
    return Sprites().Get(name);
}
void SpritesManager::ResetForTests() {
    g_sprites.cache.reset();
}

void MaterialsManager::EnsureInitialized() {
    Materials();
}
const std::vector<std::shared_ptr<engine::render::Material>>& MaterialsManager::GetMaterials() {
    return Materials().all();
}
const std::shared_ptr<engine::render::Material>& MaterialsManager::GetMaterialByName(std::string_view name) {
    return Materials().Get(name);
}
void MaterialsManager::ResetForTests() {
    g_materials.cache.reset();
}

}  // namespace Tavrin::Managers
