// Texture decoding (PNG and JPEG through stb) as the render loader does it for a .png asset.
#include "engine/render/texture.h"
#include "engine/render/render_assets.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::LoadInput<engine::render::Texture>("Textures/input.png", data, size,
                                             engine::render::RegisterRenderLoaders);
    return 0;
}
