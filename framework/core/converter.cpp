/*
 * Turns render textures and plain textures into PNG bytes by chaining replaceable hooks. A path is
 * loaded first, a render texture is copied into a plain texture, and the encoder takes that copy.
 * A step that cannot be done ends in one shared exception.
 */
#include "framework/core/converter.h"

#include "framework/core/exception.h"

namespace Tavrin {

namespace {

constexpr const char* kCannotConvert = "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.";

}  // namespace

Converter::Hooks& Converter::hooks() {
    // Built on the first call, so static initialisers elsewhere can fill it whatever their order.
    static Hooks hooks;
    return hooks;
}

std::shared_ptr<Converter::Texture2D> Converter::ConvertRenderTexture2Texture2D(
    RenderTexture& renderTexture) {
    if (!hooks().readRenderTexture) throw Exception(kCannotConvert);
    return hooks().readRenderTexture(renderTexture);
}

std::shared_ptr<Converter::Texture2D> Converter::ConvertRenderTexture2Texture2D(
    std::string_view renderTexturePath) {
    std::shared_ptr<RenderTexture> renderTexture =
        hooks().loadRenderTexture ? hooks().loadRenderTexture(renderTexturePath) : nullptr;
    if (!renderTexture) throw Exception(kCannotConvert);
    return ConvertRenderTexture2Texture2D(*renderTexture);
}

std::vector<std::uint8_t> Converter::ConvertTexture2Bitmap(std::string_view texturePath) {
    // Render textures are tried first; a null result falls through to the plain loader, but a
    // found one whose copy fails throws without trying it.
    if (hooks().loadRenderTexture) {
        if (std::shared_ptr<RenderTexture> renderTexture = hooks().loadRenderTexture(texturePath))
            return ConvertRenderTexture2Bitmap(*renderTexture);
    }
    if (hooks().loadTexture) {
        if (std::shared_ptr<Texture2D> texture = hooks().loadTexture(texturePath))
            return ConvertTexture2D2Bitmap(*texture);
    }
    throw Exception(kCannotConvert);
}

std::vector<std::uint8_t> Converter::ConvertRenderTexture2Bitmap(RenderTexture& renderTexture) {
    std::shared_ptr<Texture2D> copy = ConvertRenderTexture2Texture2D(renderTexture);
    // The hook may hand back null, which must not be dereferenced for the encoder.
    if (!copy) throw Exception(kCannotConvert);
    return ConvertTexture2D2Bitmap(*copy);
}

std::vector<std::uint8_t> Converter::ConvertTexture2D2Bitmap(const Texture2D& texture) {
    if (!hooks().encodePng) throw Exception(kCannotConvert);
    return hooks().encodePng(texture);
}

}  // namespace Tavrin
