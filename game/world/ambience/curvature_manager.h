#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine::render {
class Material;
}

namespace Tavrin::Application::Managers {

// Bends the world down beyond the finish line (and, once the camera has passed it, beyond the
// camera) through the shared "_BendValue" and "_BendPosition" of every material that bends.
class CurvatureManager {
  public:
    static constexpr std::string_view pathToMaterialsFolder = "Materials";

    // Collects the cached materials whose "_BendEnabled" is 1 (in cache order) and subscribes
    // Reset, Update and ApplicationFinished, once; registers its reset with the ResetRegistry.
    static void EnsureInitialized();

    // The tuning record's isFinishCurvatureEnabled.
    static bool IsEnable();
    // The tuning record's jetpackCurvaturePower.
    static float bendPower();
    // "_BendValue" = (0, power, 0, 0) on every bend material.
    static void UpdateCurvaturePower(float power);
    // "_BendPosition" = (0, 0, z, 0) on every bend material; z in world units.
    static void UpdateCurvaturePosition(float z);
    // Both back to 0, leaving the shared materials unbent.
    static void ResetMaterials();

    static const std::vector<std::shared_ptr<engine::render::Material>>& curvatureMaterials();
};

}  // namespace Tavrin::Application::Managers
