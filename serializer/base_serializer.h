#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/data/data.h"
#include "framework/core/exception.h"

namespace Tavrin::Serialization {

// An in-block reference: sibling indices from the block's root down to an object; [-1] is the root
// itself and an empty path is no reference.
struct Path {
    std::vector<int> path;

    static const engine::data::FieldTable<Path>& Fields();
};

// What a serializer writes into: a component of an object, or the object's transform itself
// (component null), which is not a component in our engine.
struct ComponentRef {
    engine::SceneObject* object = nullptr;
    engine::Component* component = nullptr;
};

// The stored values of one component of a block, parsed from its JSON text; Deserialize writes them
// into a live component. Records are built through SerializerOf below.
class BaseSerializer {
  public:
    virtual ~BaseSerializer() = default;

    // The block root's transform, set just before each Deserialize; the base of in-block paths.
    engine::Transform* root = nullptr;

    // Fills the record from a live component (the authoring side).
    virtual void Serialize(ComponentRef /*target*/) {}
    // Writes the stored values into the component; a component of another type fails.
    virtual void Deserialize(ComponentRef /*target*/) {}
    // Loads the assets the path fields name into their companion fields.
    virtual void Load() {}
    // Drops the loaded assets.
    virtual void Unload() {}

    // The record's fields from JSON object text (keys the record lacks are ignored) and back.
    virtual void ReadJson(std::string_view json, std::string_view source) = 0;
    virtual std::string WriteJson(int indent = -1) const = 0;
    // The same over an already parsed document (block files may hold the values as an object).
    virtual void Read(const engine::data::Node& node, engine::data::ReadContext& context) = 0;
    virtual void Write(engine::data::Writer& writer) const = 0;
};

// The failure of a serializer handed a component of another type.
class InvalidCast : public Exception {
  public:
    using Exception::Exception;
};

// A serializer record of component type C: `Derived` declares its field table and `Apply(C&)`; the
// record reads and writes its own JSON through that table. A record that also declares
// `Capture(const C&)` can be filled from a live component (the authoring side); Serialize on one
// that cannot fails rather than storing defaults in place of the component's values.
template <class Derived, class C>
class SerializerOf : public BaseSerializer {
  public:
    void ReadJson(std::string_view json, std::string_view source) override {
        engine::data::ReadJson(json, static_cast<Derived&>(*this), source);
    }
    std::string WriteJson(int indent = -1) const override {
        return engine::data::ToJson(static_cast<const Derived&>(*this), indent);
    }
    void Read(const engine::data::Node& node, engine::data::ReadContext& context) override {
        engine::data::Codec<Derived>::Read(node, static_cast<Derived&>(*this), context);
    }
    void Write(engine::data::Writer& writer) const override {
        engine::data::Codec<Derived>::Write(static_cast<const Derived&>(*this), writer);
    }
    void Serialize(ComponentRef target) override {
        if constexpr (requires(Derived & d, const C& c) { d.Capture(c); }) {
            static_cast<Derived&>(*this).Capture(Cast(target));
        } else {
            throw Exception(std::string("Components of type ") + Derived::kKey + " cannot be stored yet");
        }
    }
    void Deserialize(ComponentRef target) override { static_cast<Derived&>(*this).Apply(Cast(target)); }

  private:
    static C& Cast(ComponentRef target) {
        auto* component = target.component ? dynamic_cast<C*>(target.component) : nullptr;
        if (!component) throw InvalidCast(std::string("Specified cast is not valid: ") + Derived::kKey);
        return *component;
    }
};

}  // namespace Tavrin::Serialization
