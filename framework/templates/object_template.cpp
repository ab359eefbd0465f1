/*
 * Turns a JSON object template into live scene objects. Parse reads the text into an
 * ObjectTemplate tree through the codecs at the end, without looking up component classes. Prepare
 * resolves the classes and reads their values into one flat list, kept until the set of registered
 * classes changes. Build walks the tree again in the same order, taking the next entry of that
 * list for each component, and binds declared children once the whole tree stands. MissingChildren
 * checks the same declarations on the data alone, building nothing.
 */
#include "framework/templates/object_template.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/asset_store.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/data/data.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Templates {

// Children nest as deep as the file does; the cap keeps a hostile file from overflowing the stack in
// every walk over the built objects.
constexpr int kMaxChildDepth = 64;
// Per thread, so parses running side by side do not add to each other's depth; the ObjectTemplate
// codec raises and lowers it.
static thread_local int readDepth = 0;

namespace {

// Every component of the tree, in building order, as its class adds it and with its values read.
struct PreparedComponent {
    // Copied out of the class's Entry, since a pointer to the Entry itself could go stale when the
    // next registration grows the vector.
    std::function<engine::Component&(engine::SceneObject&)> add;
    std::shared_ptr<const StoredValues> values;  // null when the class stores nothing
    const DeclaredChildren* children = nullptr;
    std::string className;
};

// A built component whose class takes children, bound once the whole tree stands.
struct ToBind {
    engine::Component* component;
    const PreparedComponent* prepared;
};

std::string ClassName(std::type_index type) {
    const ComponentTypes::Entry* entry = ComponentTypes::Find(type);
    return entry ? entry->shortName : std::string(type.name());
}

// `needs a child "buttons/ok" with a Button`; a slot found at any depth is named as such.
std::string Needs(const ChildSlot& slot) {
    std::string text =
        std::string(slot.anyDepth ? "needs a child named \"" : "needs a child \"") + slot.path + "\"";
    if (slot.anyDepth) text += " at any depth";
    if (slot.type != typeid(engine::SceneObject)) text += " with a " + ClassName(slot.type);
    return text;
}

std::string ObjectPath(const engine::SceneObject& object, const engine::SceneObject& root) {
    std::string path = "/" + object.name();
    // Stops at root, so objects above the instance in the scene stay out of the path: an object ok
    // under buttons in a root named finish gives "/finish/buttons/ok".
    for (const engine::SceneObject* at = &object; at != &root && at->parent(); at = at->parent())
        path.insert(0, "/" + at->parent()->name());
    return path;
}

// Appends an object's own components first, then each child's subtree. BuildObject consumes the
// list in exactly this order, so the two must change together.
void PrepareObject(const ObjectTemplate& data, std::string_view source, std::vector<PreparedComponent>& out) {
    for (const ObjectTemplate::Component& c : data.components) {
        // A fresh context per component, seeded with the key path saved at parse time, lets a
        // failure here name its place in the file although the document itself is no longer being
        // walked.
        engine::data::ReadContext context(source);
        context.PushKey(c.keyPath);
        const ComponentTypes::Entry* entry = ComponentTypes::Find(c.type);
        if (!entry) {
            context.PushKey("type");
            context.Fail("no component class is named \"" + c.type + "\"");
        }
        PreparedComponent prepared{entry->add, nullptr, entry->children, entry->shortName};
        if (entry->read) {
            // A class that stores values reads them even when none are given: its record's defaults.
            const bool given = c.values.kind() != engine::data::Node::Kind::Null;
            context.PushKey("values");
            prepared.values = entry->read(given ? c.values : engine::data::Value::EmptyMap(), context);
        }
        out.push_back(std::move(prepared));
    }
    for (const ObjectTemplate& child : data.children) PrepareObject(child, source, out);
}

// root is null on the first call only and is set there; next is passed by reference and moves
// through the whole recursion as one shared cursor.
void BuildObject(const ObjectTemplate& data, engine::SceneObject* parent, engine::SceneObject*& root,
                 const PreparedComponent*& next, std::vector<ToBind>& toBind) {
    engine::SceneObject* object = engine::SceneObject::Create(data.name, parent);
    const bool isRoot = root == nullptr;
    if (isRoot) {
        object->SetActive(false);  // the root wakes only when its owner activates it
        root = object;
    }
    object->SetTag(data.tag);
    object->SetLayer(data.layer.index);
    object->transform().SetLocalPosition(data.position);
    object->transform().SetLocalEulerAngles(data.rotation);
    object->transform().SetLocalScale(data.scale);
    // The root stays inactive whatever its template says; below it the template's flag is applied.
    if (!isRoot) object->SetActive(data.active);
    for (std::size_t i = 0; i < data.components.size(); ++i, ++next) {
        engine::Component& component = next->add(*object);
        // Objects further on in the tree have not been built yet, so ApplyTo cannot find them
        // here; this is why components with declared children go into toBind.
        if (next->values) next->values->ApplyTo(component, *root);
        if (next->children) toBind.push_back({&component, next});
    }
    // Asked after the components are added, since the Node is one of them; the count is the
    // template's children plus kSpareChildren.
    if (object->GetComponent<Entities::Node>() != nullptr)
        object->ReserveChildren(data.children.size() + Entities::Node::kSpareChildren);
    for (const ObjectTemplate& child : data.children) BuildObject(child, object, root, next, toBind);
}

void BindChildren(const std::vector<ToBind>& toBind, const engine::SceneObject& root,
                  std::string_view source) {
    for (const ToBind& bind : toBind) {
        // Bind goes through a component's whole table and fills what it can before reporting the
        // first required gap; the throw below then leaves clean-up of the tree to Build.
        const ChildSlot* missing = bind.prepared->children->Bind(*bind.component);
        if (!missing) continue;
        throw std::runtime_error(std::string(source) + ": " + ObjectPath(bind.component->object(), root) +
                                 ": " + bind.prepared->className + " " + Needs(*missing));
    }
}

// Walks the path one name at a time: "buttons/collect" takes the child buttons, then collect below
// it. The first child of a matching name is followed, with no second try through a later twin. An
// empty path gives null, not the starting object.
const ObjectTemplate* FindData(const ObjectTemplate& from, std::string_view path) {
    const ObjectTemplate* current = &from;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const ObjectTemplate* next = nullptr;
        for (const ObjectTemplate& child : current->children)
            if (child.name == part) {
                next = &child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == &from ? nullptr : current;
}

// A class that writes a table of its own hides its bases' tables from the build: a slot of theirs
// that it does not repeat leaves their member null in every instance.
void CheckInherited(const ComponentTypes::Entry& entry, const std::string& here, std::string_view source,
                    std::vector<std::string>& out) {
    // A class that merely inherits ChildTable has the very same table object as its base, so
    // comparing addresses skips it; seen also keeps a table shared by several bases from being
    // reported twice.
    std::vector<const DeclaredChildren*> seen{entry.children};
    const ComponentTypes::Entry* base = ComponentTypes::BaseOf(entry);
    for (int depth = 0; depth < 32 && base; ++depth, base = ComponentTypes::BaseOf(*base)) {
        if (!base->children || std::find(seen.begin(), seen.end(), base->children) != seen.end()) continue;
        seen.push_back(base->children);
        for (const ChildSlot& slot : base->children->slots()) {
            const auto own = entry.children->slots();
            const bool kept = std::any_of(own.begin(), own.end(), [&](const ChildSlot& mine) {
                return mine.path == slot.path && mine.type == slot.type && mine.required == slot.required;
            });
            if (!kept)
                out.push_back(std::string(source) + ": " + here + ": " + entry.shortName +
                              "'s children leave out \"" + slot.path + "\" of its base " + base->shortName +
                              " (start its table with " + base->shortName + "'s)");
        }
    }
}

// The first object of that name anywhere below, depth first, as FindDescendant walks a built tree.
const ObjectTemplate* FindDataBelow(const ObjectTemplate& from, std::string_view name) {
    for (const ObjectTemplate& child : from.children) {
        if (child.name == name) return &child;
        if (const ObjectTemplate* found = FindDataBelow(child, name)) return found;
    }
    return nullptr;
}

// Gaps are added to out and the walk goes on, unlike BindChildren, which throws at the first one;
// components of unknown classes are passed over.
void CheckChildren(const ObjectTemplate& data, const std::string& where, std::string_view source,
                   std::vector<std::string>& out) {
    const std::string here = where + "/" + data.name;
    for (const ObjectTemplate::Component& c : data.components) {
        const ComponentTypes::Entry* entry = ComponentTypes::Find(c.type);
        if (!entry || !entry->children) continue;
        CheckInherited(*entry, here, source, out);
        for (const ChildSlot& slot : entry->children->slots()) {
            if (!slot.required) continue;
            const ObjectTemplate* child =
                slot.anyDepth ? FindDataBelow(data, slot.path) : FindData(data, slot.path);
            // A slot of type SceneObject asks for the child alone. For other types a component of
            // that class or one derived from it will do, so a Button slot is met by a class
            // registered with Button as its base.
            bool carries = child && slot.type == typeid(engine::SceneObject);
            if (child)
                for (const ObjectTemplate::Component& held : child->components)
                    carries = carries || ComponentTypes::IsA(held.type, slot.type);
            if (!carries)
                out.push_back(std::string(source) + ": " + here + ": " + entry->shortName + " " +
                              Needs(slot) + (child ? " (the child has none)" : " (there is no such child)"));
        }
    }
    for (const ObjectTemplate& child : data.children) CheckChildren(child, here, source, out);
}

}  // namespace

const engine::data::FieldTable<ObjectTemplate::Component>& ObjectTemplate::Component::Fields() {
    static const engine::data::FieldTable<Component> table{{"type", &Component::type},
                                                           {"values", &Component::values}};
    return table;
}

const engine::data::FieldTable<ObjectTemplate>& ObjectTemplate::Fields() {
    static const engine::data::FieldTable<ObjectTemplate> table{
        {"name", &ObjectTemplate::name},         {"tag", &ObjectTemplate::tag},
        {"layer", &ObjectTemplate::layer},       {"active", &ObjectTemplate::active},
        {"position", &ObjectTemplate::position}, {"rotation", &ObjectTemplate::rotation},
        {"scale", &ObjectTemplate::scale},       {"components", &ObjectTemplate::components},
        {"children", &ObjectTemplate::children}};
    return table;
}

struct Template::Prepared {
    std::uint64_t generation = 0;
    std::vector<PreparedComponent> components;
};

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string_view source) {
    auto result = std::make_shared<Template>();
    engine::data::ParseJson(text, source,
                            [&](const engine::data::Node& root, engine::data::ReadContext& context) {
                                // Unknown layer names fail here, while unknown component classes
                                // fail in Prepare, so a template can be parsed before its classes
                                // are registered.
                                engine::data::Codec<ObjectTemplate>::Read(root, result->root_, context);
                            });
    result->source_ = std::string(source);
    return result;
}

void Template::RegisterLoader(engine::assets::AssetStore& store) {
    store.RegisterLoader<Template>("Template", {"prefab"}, [](const engine::assets::AssetSource& source) {
        return Parse(source.ReadText(), source.path().container);
    });
}

std::string Template::EntityClass() const {
    // The first component whose class is Node or derives from it decides. Find cannot give null
    // there, because IsA has just found the same name; the result is empty when no component
    // qualifies.
    for (const ObjectTemplate::Component& c : root_.components)
        if (ComponentTypes::IsA(c.type, typeid(Entities::Node)))
            return ComponentTypes::Find(c.type)->fullName;
    return {};
}

const Template::Prepared& Template::Prepare() const {
    // Taken before the reading starts: should a reader register a class, the stored number is
    // already behind and the next call prepares anew. If reading throws, prepared_ keeps its
    // former content.
    const std::uint64_t generation = ComponentTypes::generation();
    if (!prepared_ || prepared_->generation != generation) {
        auto prepared = std::make_shared<Prepared>();
        prepared->generation = generation;
        PrepareObject(root_, source_, prepared->components);
        prepared_ = std::move(prepared);
    }
    return *prepared_;
}

engine::SceneObject* Template::Build(engine::SceneObject* parent) const {
    // Keeps the readings alive through the build, should a component register a class meanwhile.
    std::shared_ptr<const Prepared> prepared = (Prepare(), prepared_);
    // A raw pointer used as a cursor, and toBind points into the same list, so nothing may add to
    // it before BindChildren is done.
    const PreparedComponent* next = prepared->components.data();
    engine::SceneObject* root = nullptr;
    std::vector<ToBind> toBind;
    try {
        BuildObject(root_, parent, root, next, toBind);
        BindChildren(toBind, *root, source_);
    } catch (...) {
        // Never leave half a tree in the scene.
        if (root) engine::SceneObject::DestroyImmediate(root);
        throw;
    }
    return root;
}

std::vector<std::string> Template::MissingChildren() const {
    std::vector<std::string> missing;
    CheckChildren(root_, "", source_, missing);
    return missing;
}

}  // namespace Tavrin::Templates

namespace engine::data {

using Tavrin::Templates::LayerName;
using Tavrin::Templates::ObjectTemplate;

void Codec<LayerName>::Read(const Node& node, LayerName& out, ReadContext& context) {
    std::optional<std::string> name = node.AsString();
    if (!name) context.Fail("expected a layer name");
    // Names are resolved while parsing, so the layers must have their names before a template that
    // uses them is read; a negative answer means no such layer.
    const int layer = engine::Layers::NameToLayer(*name);
    if (layer < 0) context.Fail("no layer is named \"" + *name + "\"");
    out.index = layer;
}

void Codec<LayerName>::Write(const LayerName& value, Writer& writer) {
    writer.String(engine::Layers::LayerToName(value.index));
}

void Codec<ObjectTemplate::Component>::Read(const Node& node, ObjectTemplate::Component& out,
                                            ReadContext& context) {
    // The empty visitor only asks whether the key exists. Without this check a missing type would
    // go unnoticed here and surface much later, in Prepare.
    if (node.kind() != Node::Kind::Map || !node.VisitMember("type", [](const Node&) {}))
        context.Fail("a component needs a \"type\" text");
    ReadFields(ObjectTemplate::Component::Fields(), node, out, context);
    if (out.values.kind() != Node::Kind::Null && out.values.kind() != Node::Kind::Map) {
        context.PushKey("values");
        context.Fail("expected an object");
    }
    out.keyPath = context.KeyPath();
}

void Codec<ObjectTemplate::Component>::Write(const ObjectTemplate::Component& value, Writer& writer) {
    WriteFields(ObjectTemplate::Component::Fields(), value, writer);
}

void Codec<ObjectTemplate>::Read(const Node& node, ObjectTemplate& out, ReadContext& context) {
    if (node.kind() != Node::Kind::Map) context.Fail("expected an object");
    if (!node.VisitMember("name", [](const Node&) {})) context.Fail("an object needs a \"name\" text");
    // ReadFields comes back here for nested children. Counting through a local object lowers the
    // depth again even when a read throws, which a plain decrement at the end would miss.
    struct Depth {
        Depth() { ++Tavrin::Templates::readDepth; }
        ~Depth() { --Tavrin::Templates::readDepth; }
    } depth;
    // The root itself counts as 1, hence the + 1: a child 64 levels below it reads at depth 65 and
    // passes, while one at level 65 reaches 66 and fails.
    if (Tavrin::Templates::readDepth > Tavrin::Templates::kMaxChildDepth + 1)
        context.Fail("children nested deeper than " + std::to_string(Tavrin::Templates::kMaxChildDepth) +
                     " levels");
    // Other keys are notes for people, and the table skips them.
    ReadFields(ObjectTemplate::Fields(), node, out, context);
}

void Codec<ObjectTemplate>::Write(const ObjectTemplate& value, Writer& writer) {
    WriteFields(ObjectTemplate::Fields(), value, writer);
}

}  // namespace engine::data
