#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
namespace assets {
class AssetStore;
}
}  // namespace engine

namespace Tavrin::Templates {

// One object of a template: its place, flags and components, and its children in order.
struct ObjectTemplate {
    struct Component {
        std::string type;    // full or short class name, see ComponentTypes
        std::string values;  // JSON object text with the stored values; "{}" when none
    };
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
    glm::vec3 scale{1.f};
    std::vector<Component> components;
    std::vector<ObjectTemplate> children;
};

// An object template: a ".prefab" file under "Prefabs", a JSON object tree a person can read and
// write. Example:
//   {"name": "camera.main", "layer": "Default", "position": [0, 4, -8], "rotation": [15, 0, 0],
//    "components": [{"type": "Camera", "values": {"fieldOfView": 60}}],
//    "children": [{"name": "light", "components": [{"type": "Light"}]}]}
// Keys of an object: name (required), tag, layer (by name), active, position, rotation, scale,
// components (type required, values optional), children.
class Template {
  public:
    // Reads a template; throws std::runtime_error naming the source and the object path at fault.
    static std::shared_ptr<Template> Parse(std::string_view text, std::string_view source);
    // Makes ".prefab" files loadable from the store as templates.
    static void RegisterLoader(engine::assets::AssetStore& store);

    const ObjectTemplate& root() const { return root_; }
    const std::string& source() const { return source_; }
    // Full class name of the root's entity component (the first root component that is a Node);
    // empty for a template of plain objects.
    std::string EntityClass() const;

    // Builds the object tree under parent, inactive at the root whatever the template says, with
    // every component added and its values written. Throws for an unknown component class.
    engine::SceneObject* Build(engine::SceneObject* parent = nullptr) const;

  private:
    ObjectTemplate root_;
    std::string source_;
};

}  // namespace Tavrin::Templates
