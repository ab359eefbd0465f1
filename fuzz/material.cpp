// Material files (.mat JSON) through the render loader; the textures they name may be missing.
#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::LoadInput<engine::render::Material>("Materials/input.mat", data, size,
                                              engine::render::RegisterRenderLoaders);
    return 0;
}
