// An object template (.prefab JSON) loaded through the store and built into a scene, where the
// component values it holds are read.
#include "framework/templates/object_template.h"
#include "engine/core/scene_object.h"
#include "game_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RegisterGame();
    fuzz::OpenScene();
    auto prefab = fuzz::LoadInput<Tavrin::Templates::Template>("Prefabs/input.prefab", data, size,
                                                               Tavrin::Templates::Template::RegisterLoader);
    if (!prefab) return 0;
    try {
        engine::SceneObject::DestroyImmediate(prefab->Build());
    } catch (const std::runtime_error&) {  // what reading a template's values throws
    }
    return 0;
}
