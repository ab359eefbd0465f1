#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace engine::render {
class Material;
}

namespace Tavrin::Application::Managers {

// Dresses the world in the current location's look at every reset: its texture on the environment
// materials, its scheme's ambient colours and fog colour on the renderer.
class EnvironmentManager {
  public:
    static constexpr std::string_view environmentMaterialsFolder = "Materials/Environment";
    static constexpr std::string_view environmentTextureKey = "_BaseMap";

    // Loads the environment materials and subscribes PostReset, SettingsChanged and
    // ApplicationFinished, once.
    static void EnsureInitialized();

    // UpdateTexture with the current location's texture, then the scheme's colours as
    // UpdateLightning and UpdateFog set them.
    static void UpdateEnvironment();
    // That texture as "_BaseMap" on every environment material; an empty path gives the plain
    // white texture. One that cannot be loaded is logged and the materials keep theirs.
    static void UpdateTexture(std::string_view path);
    // Ambient sky, equator and ground colours from the current location's scheme.
    static void UpdateLightning();
    // Fog colour from the current location's scheme.
    static void UpdateFog();

    static const std::vector<std::shared_ptr<engine::render::Material>>& materials();
};

}  // namespace Tavrin::Application::Managers
