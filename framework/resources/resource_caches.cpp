/*
 * Serves meshes, sprites and materials from three global slots behind static functions. A slot
 * loads its whole folder on the first call and registers its reset, which empties it, so the next
 * call loads afresh. The references returned point into the cache and must not be kept across a
 * reset.
 */
#include "framework/resources/resource_caches.h"

#include <optional>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "framework/core/reset_registry.h"
#include "framework/resources/named_asset_cache.h"

namespace Tavrin::Managers {
namespace {

// One cache per kind, made at first use and kept until the managers are reset.
template <class T>
struct CacheSlot {
    std::string_view manager;
    // A plain function pointer is enough: the lambdas below capture nothing and name their global
    // slot directly.
    void (*reset)();
    std::optional<NamedAssetCache<T>> cache = std::nullopt;
    const NamedAssetCache<T>& Get(std::string_view folder, std::string_view kind) {
        if (!cache) {
            // Filled before registering: when loading throws, as on two assets with one name, the
            // slot stays empty and the next call tries again.
            cache.emplace(folder, kind);
            ResetRegistry::Register(manager, reset);
        }
        return *cache;
    }
};

CacheSlot<engine::render::Mesh> g_meshes{"Tavrin.Managers.MeshesManager", [] { g_meshes.cache.reset(); }};
CacheSlot<engine::render::Sprite> g_sprites{"Tavrin.Managers.SpritesManager",
                                            [] { g_sprites.cache.reset(); }};
CacheSlot<engine::render::Material> g_materials{"Tavrin.Managers.MaterialsManager",
                                                [] { g_materials.cache.reset(); }};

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

// Called for the loading alone; the returned cache is ignored.
void MeshesManager::EnsureInitialized() {
    Meshes();
}
const std::vector<std::shared_ptr<engine::render::Mesh>>& MeshesManager::GetMeshes() {
    return Meshes().all();
}
const std::shared_ptr<engine::render::Mesh>& MeshesManager::GetMeshesByName(std::string_view name) {
    return Meshes().Get(name);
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

void MaterialsManager::EnsureInitialized() {
    Materials();
}
const std::vector<std::shared_ptr<engine::render::Material>>& MaterialsManager::GetMaterials() {
    return Materials().all();
}
const std::shared_ptr<engine::render::Material>& MaterialsManager::GetMaterialByName(std::string_view name) {
    // The lookup takes the last segment of the asset's name, in exact case, and throws when there
    // is none.
    return Materials().Get(name);
}

}  // namespace Tavrin::Managers
