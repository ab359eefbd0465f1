#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/data/data.h"
#include "framework/entities/i_poolable.h"

namespace Tavrin::Templates {

// A component whose template values are a record: `void T::ApplyValues(const T::Values&)`.
template <class T>
concept AppliesValues = requires(T& t, const typename T::Values& v) {
    t.ApplyValues(v);
};

// The component classes that object templates (and stored blocks) may name, by full and by short
// name: how to add one to an object and how to write stored values into it. Entity classes name
// their base class, so "every template of class T" can include derived classes.
class ComponentTypes {
  public:
    struct Entry {
        std::string fullName;   // "Tavrin.Entities.Button"
        std::string shortName;  // "Button"
        std::type_index type = typeid(void);
        // The base class, by C++ type (checked when it is registered) or else by full name; a
        // root class has neither.
        std::type_index baseType = typeid(void);
        std::string baseFullName;
        bool poolable = false;  // an entity class whose instances come from a pool
        std::function<engine::Component&(engine::SceneObject&)> add;
        // Writes the values of a JSON object into the component; may be empty (nothing stored).
        // `root` is the top object of the template instance being built: in-template references
        // are paths from it, wherever the instance hangs in the scene.
        std::function<void(engine::Component&, std::string_view json, std::string_view source,
                           engine::SceneObject& root)>
            read;
    };

    // A component class. Its stored values, if it has any, are a record `T::Values` (with a field
    // table) that `void T::ApplyValues(const T::Values&)` writes into the live component; keys a
    // template leaves out keep the record's defaults.
    template <class T>
    static void Register(std::string fullName, std::string baseFullName = {});
    // The same with the base class taken from C++: a class that does not derive from Base fails
    // to build. Base is found among the registered classes by type.
    template <class T, class Base>
    static void Register(std::string fullName);
    // A component class with a custom reader (engine components whose values need an adapter).
    static void Register(Entry entry);

    // By full name, else by short name; nullptr when unknown.
    static const Entry* Find(std::string_view name);
    // Whether the class named `name` is `type` or derives from it through registered bases.
    static bool IsA(std::string_view name, std::type_index type);
    // Forgets every class; registered with the ResetRegistry by the first registration.
    static void ClearForTests();

    // An entry for T that adds it to an object and reads its Values record, when it has one.
    template <class T>
    static Entry EntryOf(std::string fullName);

  private:
    static const Entry* FindByType(std::type_index type);
};

template <class T>
void ComponentTypes::Register(std::string fullName, std::string baseFullName) {
    Entry entry = EntryOf<T>(std::move(fullName));
    entry.baseFullName = std::move(baseFullName);
    Register(std::move(entry));
}

template <class T, class Base>
void ComponentTypes::Register(std::string fullName) {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "T must derive from Base");
    Entry entry = EntryOf<T>(std::move(fullName));
    entry.baseType = typeid(Base);
    Register(std::move(entry));
}

template <class T>
ComponentTypes::Entry ComponentTypes::EntryOf(std::string fullName) {
    Entry entry;
    entry.fullName = std::move(fullName);
    entry.type = typeid(T);
    entry.poolable = std::is_base_of_v<Entities::IPoolable, T>;
    entry.add = [](engine::SceneObject& object) -> engine::Component& { return object.AddComponent<T>(); };
    if constexpr (AppliesValues<T>) {
        entry.read = [](engine::Component& component, std::string_view json, std::string_view source,
                        engine::SceneObject& /*root*/) {
            typename T::Values values{};
            engine::data::ReadJson(json, values, source);
            static_cast<T&>(component).ApplyValues(values);
        };
    }
    return entry;
}

}  // namespace Tavrin::Templates
