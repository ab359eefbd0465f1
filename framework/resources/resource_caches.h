/*
 * Three static fronts over caches of meshes, sprites and materials, each filled with its whole
 * folder on first use. EnsureInitialized() takes that load early; the other functions do it
 * themselves when needed.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine::render {
// Forward declarations suffice for shared_ptr in signatures; code that reaches into an asset
// includes the engine's header itself.
class Material;
class Mesh;
class Sprite;
}  // namespace engine::render

namespace Tavrin::Managers {

// Meshes under "Models", by asset name.
class MeshesManager {
  public:
    static void EnsureInitialized();
    static const std::vector<std::shared_ptr<engine::render::Mesh>>& GetMeshes();
    // Throws when no mesh has this name; the reference lasts until the cache is reset.
    static const std::shared_ptr<engine::render::Mesh>& GetMeshesByName(std::string_view name);
};

// Sprites under "Sprites", by asset name.
class SpritesManager {
  public:
    static constexpr std::string_view spritesFolderName = "Sprites";
    static void EnsureInitialized();
    static const std::vector<std::shared_ptr<engine::render::Sprite>>& GetSprites();
    static const std::shared_ptr<engine::render::Sprite>& GetSpritesByName(std::string_view name);
};

// Materials under "Materials", by asset name.
class MaterialsManager {
  public:
    static constexpr std::string_view materialsFolderName = "Materials";
    static void EnsureInitialized();
    static const std::vector<std::shared_ptr<engine::render::Material>>& GetMaterials();
    static const std::shared_ptr<engine::render::Material>& GetMaterialByName(std::string_view name);
};

}  // namespace Tavrin::Managers
