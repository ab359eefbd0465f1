#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/data/data.h"
#include "framework/entities/i_poolable.h"
#include "framework/templates/children.h"

namespace Tavrin::Templates {

// A component whose template values are a record: `void T::ApplyValues(const T::Values&)`.
template <class T>
concept AppliesValues = requires(T& t, const typename T::Values& v) {
    t.ApplyValues(v);
};

// The stored values of one component of a template, read into its class's record once, when the
// template is first built, and written into the component of every instance built after.
class StoredValues {
  public:
    virtual ~StoredValues() = default;
    // `root` is the top object of the instance being built: in-template references are paths from
    // it, wherever the instance hangs in the scene.
    virtual void ApplyTo(engine::Component& component, engine::SceneObject& root) const = 0;
};

// Record R kept for a component, written into it by apply(R&, engine::Component&, root).
template <class R, class ApplyFn>
class StoredRecord final : public StoredValues {
  public:
    explicit StoredRecord(ApplyFn apply) : apply_(std::move(apply)) {}
    R& record() { return record_; }
    void ApplyTo(engine::Component& component, engine::SceneObject& root) const override {
        apply_(record_, component, root);
    }

  private:
    mutable R record_{};  // records may note what they logged while applying
    ApplyFn apply_;
};

// Reads record R from a component's stored values (keys it lacks keep R's defaults) and keeps it.
template <class R, class ApplyFn>
std::shared_ptr<StoredRecord<R, ApplyFn>> ReadStored(const engine::data::Node& node,
                                                     engine::data::ReadContext& context, ApplyFn apply) {
    auto stored = std::make_shared<StoredRecord<R, ApplyFn>>(std::move(apply));
    engine::data::Codec<R>::Read(node, stored->record(), context);
    return stored;
}

// The component classes that object templates (and stored blocks) may name, by full and by short
// name: how to add one to an object and how to read its stored values. Entity classes name their
// base class, so "every template of class T" can include derived classes.
class ComponentTypes {
  public:
    // Reads the stored values of one component (a parsed object); fails naming the key at fault.
    using ReadValues = std::function<std::shared_ptr<const StoredValues>(const engine::data::Node&,
                                                                         engine::data::ReadContext&)>;
    struct Entry {
        std::string fullName;   // "Tavrin.Entities.Button"
        std::string shortName;  // "Button"
        std::type_index type = typeid(void);
        // The base class, by C++ type; void for a root class.
        std::type_index baseType = typeid(void);
        bool poolable = false;  // an entity class whose instances come from a pool
        std::function<engine::Component&(engine::SceneObject&)> add;
        ReadValues read;  // may be empty: the class stores nothing
        // The children an entity class takes from its template; null when it declares none.
        const DeclaredChildren* children = nullptr;
    };

    // A component class derived from the class Base (void: a root class), which must be registered
    // by the time the class tree is walked. A class that does not derive from Base fails to build.
    // Its stored values, if it has any, are a record `T::Values` (with a field table) that
    // `void T::ApplyValues(const T::Values&)` writes into the live component; keys a template
    // leaves out keep the record's defaults.
    template <class T, class Base = void>
    static void Register(std::string fullName);
    // A class templates can only name through a derived one; it is listed so base lookups walk
    // through it, and adding it to an object fails.
    template <class T, class Base = void>
    static void RegisterAbstract(std::string fullName);
    // A component class with a custom reader (engine components whose values need an adapter).
    static void Register(Entry entry);
    // The reader of `T::Values` through `T::ApplyValues`.
    template <AppliesValues T>
    static ReadValues ValuesOf();

    // By full name, else by short name; nullptr when unknown.
    static const Entry* Find(std::string_view name);
    // The class registered for that C++ type (the first, should several be); nullptr when none.
    static const Entry* Find(std::type_index type);
    // The registered base of a class; nullptr for a root. Fails naming the class when its base is
    // not registered.
    static const Entry* BaseOf(const Entry& entry);
    // Whether the class named `name` is `type` or derives from it through registered bases.
    static bool IsA(std::string_view name, std::type_index type);
    // Changes whenever a class is registered or forgotten, so readings made earlier are redone.
    static std::uint64_t generation();
    // Forgets every class; registered with the ResetRegistry by the first registration.
    static void Reset();

    // An entry for T under Base that adds it to an object and reads its Values record, when it
    // has one.
    template <class T, class Base = void>
    static Entry EntryOf(std::string fullName);
    // The same for an abstract class: adding it fails, naming it.
    template <class T, class Base = void>
    static Entry AbstractEntryOf(std::string fullName);

  private:
    template <class T, class Base>
    static Entry DescribedEntryOf(std::string fullName);
    [[noreturn]] static void ThrowAbstract(const std::string& fullName);
};

template <AppliesValues T>
ComponentTypes::ReadValues ComponentTypes::ValuesOf() {
    return [](const engine::data::Node& node,
              engine::data::ReadContext& context) -> std::shared_ptr<const StoredValues> {
        return ReadStored<typename T::Values>(
            node, context,
            [](const typename T::Values& values, engine::Component& component, engine::SceneObject&) {
                static_cast<T&>(component).ApplyValues(values);
            });
    };
}

template <class T, class Base>
void ComponentTypes::Register(std::string fullName) {
    Register(EntryOf<T, Base>(std::move(fullName)));
}

template <class T, class Base>
void ComponentTypes::RegisterAbstract(std::string fullName) {
    Register(AbstractEntryOf<T, Base>(std::move(fullName)));
}

template <class T, class Base>
ComponentTypes::Entry ComponentTypes::EntryOf(std::string fullName) {
    Entry entry = DescribedEntryOf<T, Base>(std::move(fullName));
    entry.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<T>(); };
    return entry;
}

template <class T, class Base>
ComponentTypes::Entry ComponentTypes::AbstractEntryOf(std::string fullName) {
    Entry entry = DescribedEntryOf<T, Base>(std::move(fullName));
    entry.add = [full = entry.fullName](engine::SceneObject&) -> engine::Component& { ThrowAbstract(full); };
    return entry;
}

template <class T, class Base>
ComponentTypes::Entry ComponentTypes::DescribedEntryOf(std::string fullName) {
    Entry entry;
    entry.fullName = std::move(fullName);
    entry.type = typeid(T);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "T must derive from Base");
        entry.baseType = typeid(Base);
    }
    entry.poolable = std::is_base_of_v<Entities::IPoolable, T>;
    if constexpr (AppliesValues<T>) entry.read = ValuesOf<T>();
    if constexpr (DeclaresChildren<T>) entry.children = &T::ChildTable();
    return entry;
}

}  // namespace Tavrin::Templates
