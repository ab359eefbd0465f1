#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/data/data.h"
#include "framework/core/exception.h"
#include "serializer/engine_serializers/component_fields.h"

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
    // An in-block reference of this record led to an object without the wanted component, and
    // that was logged: once a record, not at every lay.
    mutable bool missingTargetLogged = false;
    // Set around a Deserialize when the object already carries this record's tag and name (an
    // earlier record of the same object gave them): they are not compared again.
    bool objectTextsInPlace = false;

    // Fills the record from a live component (the authoring side).
    virtual void Serialize(ComponentRef /*target*/) {}
    // Writes the stored values into the component; a component of another type fails.
    virtual void Deserialize(ComponentRef /*target*/) {}
    // Whether this record, applied after records that left `texts` on the object, leaves its tag
    // and name as they are; `texts` becomes what it leaves.
    virtual bool ObjectTextsInPlace(ObjectTexts& /*texts*/) const { return false; }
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

// A serializer record of component class C (engine::SceneObject for the object's own values).
// `Derived` declares one `static const ComponentTable<Derived, C>& Table()`, and everything else
// walks it: the JSON text, Deserialize (the table in application order, then `Finish(C&)` where the
// record declares one), Load and Unload. Serialize captures the bound keys from a live component
// only for records that set `kAuthored` (the ones the block tool stores); others fail rather than
// store a record the tool has never been checked against.
template <class Derived, class C>
class SerializerOf : public BaseSerializer {
  public:
    using Component = C;
    static constexpr bool kAuthored = false;

    static const engine::data::FieldTable<Derived>& Fields() { return Derived::Table().data(); }

    void ReadJson(std::string_view json, std::string_view source) override {
        engine::data::ReadJson(json, Self(), source);
    }
    std::string WriteJson(int indent = -1) const override { return engine::data::ToJson(Self(), indent); }
    void Read(const engine::data::Node& node, engine::data::ReadContext& context) override {
        engine::data::Codec<Derived>::Read(node, Self(), context);
    }
    void Write(engine::data::Writer& writer) const override {
        engine::data::Codec<Derived>::Write(Self(), writer);
    }
    void Serialize(ComponentRef target) override {
        if constexpr (Derived::kAuthored)
            Derived::Table().Capture(Self(), Cast(target));
        else
            throw Exception(std::string("Components of type ") + Derived::kKey + " cannot be stored yet");
    }
    void Deserialize(ComponentRef target) override {
        C& live = Cast(target);
        // Records applied at every lay write their table out as plain calls (ApplyTo); the record
        // tests check that it applies every bound key.
        if constexpr (requires(const Derived& d, C& c) { d.ApplyTo(c, true); })
            Self().ApplyTo(live, objectTextsInPlace);
        else
            Applied().Apply(Self(), live, objectTextsInPlace);
        if constexpr (requires(Derived & d, C & c) { d.Finish(c); }) Self().Finish(live);
    }
    bool ObjectTextsInPlace(ObjectTexts& texts) const override {
        return Derived::Table().TextsInPlace(Self(), texts);
    }
    void Load() override { Derived::Table().Load(Self()); }
    void Unload() override { Derived::Table().Unload(Self()); }

  private:
    // The table, looked up once rather than at every lay.
    static const ComponentTable<Derived, C>& Applied() {
        static const ComponentTable<Derived, C>& table = Derived::Table();
        return table;
    }
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    static C& Cast(ComponentRef target) {
        if constexpr (std::is_same_v<C, engine::SceneObject>) {
            if (!target.object || target.component)
                throw InvalidCast(std::string("Specified cast is not valid: ") + Derived::kKey);
            return *target.object;
        } else {
            // A component of exactly C needs no lookup; others are remembered by type, as component
            // lookups are: applied at every lay.
            C* component = nullptr;
            if (target.component && &typeid(*target.component) == &typeid(C))
                component = static_cast<C*>(target.component);
            else if (target.component)
                component = engine::detail::CastComponent<C>(target.component);
            if (!component) throw InvalidCast(std::string("Specified cast is not valid: ") + Derived::kKey);
            return *component;
        }
    }
};

}  // namespace Tavrin::Serialization
