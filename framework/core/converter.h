#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine::render {
class RenderTexture;
class Texture;
}  // namespace engine::render

namespace Tavrin {

// Texture conversions for picture shares. The pixel work belongs to the renderer, which fills the
// hooks at start-up; with a hook empty, the conversion that needs it fails.
class Converter {
  public:
    using RenderTexture = engine::render::RenderTexture;
    using Texture2D = engine::render::Texture;

    struct Hooks {
        // A new texture of the render texture's size holding its pixels (the render texture is
        // left as the active one).
        std::function<std::shared_ptr<Texture2D>(RenderTexture&)> readRenderTexture;
        // The texture's pixels as a PNG file.
        std::function<std::vector<std::uint8_t>(const Texture2D&)> encodePng;
        // The asset at a resource path as that kind, or null when the path holds none of it.
        std::function<std::shared_ptr<RenderTexture>(std::string_view)> loadRenderTexture;
        std::function<std::shared_ptr<Texture2D>(std::string_view)> loadTexture;
    };
    static Hooks& hooks();

    static std::shared_ptr<Texture2D> ConvertRenderTexture2Texture2D(RenderTexture& renderTexture);
    // Fails like ConvertTexture2Bitmap when the path holds no render texture.
    static std::shared_ptr<Texture2D> ConvertRenderTexture2Texture2D(std::string_view renderTexturePath);
    // PNG bytes of a render texture's copy or of a plain texture at the path; anything else, or
    // nothing there, fails with "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.".
    static std::vector<std::uint8_t> ConvertTexture2Bitmap(std::string_view texturePath);
    static std::vector<std::uint8_t> ConvertRenderTexture2Bitmap(RenderTexture& renderTexture);
    static std::vector<std::uint8_t> ConvertTexture2D2Bitmap(const Texture2D& texture);
};

}  // namespace Tavrin
