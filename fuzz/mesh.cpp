// Mesh files (.mesh JSON) through the render loader, whole file and one named mesh.
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    auto store = fuzz::StoreWith("Models/input.mesh", data, size);
    engine::render::RegisterRenderLoaders(*store);
    for (const char* path : {"Models/input", "Models/input%body"}) {
        try {
            store->Load<engine::render::Mesh>(path);
        } catch (const engine::assets::AssetError&) {
        }
    }
    return 0;
}
