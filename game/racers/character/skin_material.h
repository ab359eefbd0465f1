#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}

namespace Tavrin::Application::Entities {

// Every mesh renderer and skinned mesh renderer on `root` and below it (inactive included) takes
// the shared material of that name from the materials cache; fails with the cache's message when
// there is none.
void ApplySkinMaterial(engine::SceneObject& root, std::string_view materialName);

}  // namespace Tavrin::Application::Entities
