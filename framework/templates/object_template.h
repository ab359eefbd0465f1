#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "engine/data/value.h"

namespace engine {
class SceneObject;
namespace assets {
class AssetStore;
}
}  // namespace engine

namespace Tavrin::Templates {

// A layer as a template names it; reads fail for a name no layer has.
struct LayerName {
    int index = 0;
};

// One object of a template: its place, flags and components, and its children in order.
struct ObjectTemplate {
    struct Component {
        std::string type;            // full or short class name, see ComponentTypes
        engine::data::Value values;  // the stored values as read; null when none
        std::string keyPath;         // where the file holds it, for errors: "children[0].components[1]"

        static const engine::data::FieldTable<Component>& Fields();
    };
    std::string name;
    std::string tag = "Untagged";
    LayerName layer;
    bool active = true;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
    glm::vec3 scale{1.f};
    std::vector<Component> components;
    std::vector<ObjectTemplate> children;

    static const engine::data::FieldTable<ObjectTemplate>& Fields();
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
    // every component added, its values written and the children its class declares bound. Throws
    // for an unknown component class, a bad value or a required child that is missing, leaving
    // nothing behind.
    engine::SceneObject* Build(engine::SceneObject* parent = nullptr) const;
    // Every required child that a component class of this template declares and the template does
    // not give it (missing, or without the declared component), one message each naming the path.
    std::vector<std::string> MissingChildren() const;

  private:
    struct Prepared;
    const Prepared& Prepare() const;

    ObjectTemplate root_;
    std::string source_;
    // Every component's class and values, read at the first build and kept while the classes stay
    // as they were.
    mutable std::shared_ptr<const Prepared> prepared_;
};

}  // namespace Tavrin::Templates

// Objects and components read through their field tables, with the checks a template needs on top:
// an object's "name" and a component's "type" are required, and a layer goes by its name.
namespace engine::data {
template <>
struct Codec<Tavrin::Templates::LayerName> {
    static void Read(const Node& node, Tavrin::Templates::LayerName& out, ReadContext& context);
    static void Write(const Tavrin::Templates::LayerName& value, Writer& writer);
};
template <>
struct Codec<Tavrin::Templates::ObjectTemplate::Component> {
    static void Read(const Node& node, Tavrin::Templates::ObjectTemplate::Component& out,
                     ReadContext& context);
    static void Write(const Tavrin::Templates::ObjectTemplate::Component& value, Writer& writer);
};
template <>
struct Codec<Tavrin::Templates::ObjectTemplate> {
    static void Read(const Node& node, Tavrin::Templates::ObjectTemplate& out, ReadContext& context);
    static void Write(const Tavrin::Templates::ObjectTemplate& value, Writer& writer);
};
}  // namespace engine::data
