#include "framework/templates/object_template.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/data/nesting.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Templates {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(std::string_view source, const std::string& where, const std::string& reason) {
    throw std::runtime_error(std::string(source) + ": " + (where.empty() ? "root" : where) + ": " + reason);
}

glm::vec3 ReadVector(const Json& value, std::string_view source, const std::string& where) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        Fail(source, where, "expected a list of three numbers");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Children nest as deep as the file does; the cap keeps a hostile file from overflowing the stack here
// and in every walk over the built objects.
constexpr int kMaxChildDepth = 64;

ObjectTemplate ReadObject(const Json& json, std::string_view source, const std::string& where, int depth) {
    if (!json.is_object()) Fail(source, where, "expected an object");
    if (depth > kMaxChildDepth)
        Fail(source, where, "children nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
    ObjectTemplate object;
    auto name = json.find("name");
    if (name == json.end() || !name->is_string()) Fail(source, where, "an object needs a \"name\" text");
    object.name = name->get<std::string>();
    const std::string here = where + "(" + object.name + ")";
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        const std::string at = here + "." + key;
        if (key == "name") continue;
        if (key == "tag") {
            if (!value.is_string()) Fail(source, at, "expected a text");
            object.tag = value.get<std::string>();
        } else if (key == "layer") {
            if (!value.is_string()) Fail(source, at, "expected a layer name");
            object.layer = engine::Layers::NameToLayer(value.get<std::string>());
            if (object.layer < 0) Fail(source, at, "no layer is named \"" + value.get<std::string>() + "\"");
        } else if (key == "active") {
            if (!value.is_boolean()) Fail(source, at, "expected true or false");
            object.active = value.get<bool>();
        } else if (key == "position") {
            object.position = ReadVector(value, source, at);
        } else if (key == "rotation") {
            object.rotation = ReadVector(value, source, at);
        } else if (key == "scale") {
            object.scale = ReadVector(value, source, at);
        } else if (key == "components") {
            if (!value.is_array()) Fail(source, at, "expected a list");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const Json& c = value[i];
                const std::string ci = at + "[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    Fail(source, ci, "a component needs a \"type\" text");
                std::string type = c["type"].get<std::string>();
                std::string values = "{}";
                if (auto v = c.find("values"); v != c.end()) {
                    if (!v->is_object()) Fail(source, ci + ".values", "expected an object");
                    values = v->dump();
                }
                object.components.push_back({std::move(type), std::move(values)});
            }
        } else if (key == "children") {
            if (!value.is_array()) Fail(source, at, "expected a list");
            for (std::size_t i = 0; i < value.size(); ++i)
                object.children.push_back(
                    ReadObject(value[i], source, at + "[" + std::to_string(i) + "]", depth + 1));
        }
        // Other keys are notes for people and ignored.
    }
    return object;
}

void BuildObject(const ObjectTemplate& data, engine::SceneObject* parent, engine::SceneObject*& root,
                 std::string_view source, const std::string& where) {
    engine::SceneObject* object = engine::SceneObject::Create(data.name, parent);
    const bool isRoot = root == nullptr;
    if (isRoot) {
        object->SetActive(false);  // the root wakes only when its owner activates it
        root = object;
    }
    object->SetTag(data.tag);
    object->SetLayer(data.layer);
    object->transform().SetLocalPosition(data.position);
    object->transform().SetLocalEulerAngles(data.rotation);
    object->transform().SetLocalScale(data.scale);
    if (!isRoot) object->SetActive(data.active);
    const std::string here = where + "/" + data.name;
    for (const ObjectTemplate::Component& c : data.components) {
        const ComponentTypes::Entry* entry = ComponentTypes::Find(c.type);
        if (!entry) Fail(source, here, "no component class is named \"" + c.type + "\"");
        engine::Component& component = entry->add(*object);
        if (entry->read) entry->read(component, c.values, source, *root);
    }
    if (object->GetComponent<Entities::Node>() != nullptr)
        object->ReserveChildren(data.children.size() + Entities::Node::kSpareChildren);
    for (const ObjectTemplate& child : data.children) BuildObject(child, object, root, source, here);
}

}  // namespace

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string_view source) {
    if (engine::data::NestedDeeperThan(text, engine::data::kMaxNestingDepth))
        Fail(source, "",
             "nested deeper than " + std::to_string(engine::data::kMaxNestingDepth) + " lists and objects");
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) Fail(source, "", "not valid JSON");
    auto result = std::make_shared<Template>();
    result->root_ = ReadObject(json, source, "", 0);
    result->source_ = std::string(source);
    return result;
}

void Template::RegisterLoader(engine::assets::AssetStore& store) {
    store.RegisterLoader<Template>("Template", {"prefab"}, [](const engine::assets::AssetSource& source) {
        return Parse(source.ReadText(), source.path().container);
    });
}

std::string Template::EntityClass() const {
    for (const ObjectTemplate::Component& c : root_.components)
        if (ComponentTypes::IsA(c.type, typeid(Entities::Node)))
            return ComponentTypes::Find(c.type)->fullName;
    return {};
}

engine::SceneObject* Template::Build(engine::SceneObject* parent) const {
    engine::SceneObject* root = nullptr;
    try {
        BuildObject(root_, parent, root, source_, "");
    } catch (...) {
        // Never leave half a tree in the scene.
        if (root) engine::SceneObject::DestroyImmediate(root);
        throw;
    }
    return root;
}

}  // namespace Tavrin::Templates
