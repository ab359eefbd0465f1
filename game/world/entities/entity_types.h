#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/data/data.h"
#include "framework/core/exception.h"
#include "framework/entities/i_poolable.h"
#include "framework/templates/component_types.h"

// How the game's entity classes join the template registry under "Tavrin.Application.Entities.".
namespace Tavrin::Application::Entities::EntityTypes {

inline std::string Full(std::string_view name) {
    std::string full = "Tavrin.Application.Entities.";
    full.append(name);
    return full;
}

template <class T>
void Concrete(const char* name, const char* base) {
    Templates::ComponentTypes::Register<T>(Full(name), Full(base));
}
// The base taken from C++: a class that does not derive from Base fails to build.
template <class T, class Base>
void Concrete(const char* name) {
    Templates::ComponentTypes::Register<T, Base>(Full(name));
}

// A class whose template values are read into its own Values record. The record's existence is
// asked first, so a class without one is simply not such a class.
template <class T>
concept AppliesValues = requires {
    typename T::Values;
}
&&requires(T& t, const typename T::Values& v) {
    t.ApplyValues(v);
};

namespace Detail {

template <class T>
Templates::ComponentTypes::Entry AbstractEntry(const char* name) {
    Templates::ComponentTypes::Entry entry;
    entry.fullName = Full(name);
    entry.type = typeid(T);
    entry.poolable = std::is_base_of_v<Tavrin::Entities::IPoolable, T>;
    entry.add = [full = entry.fullName](engine::SceneObject&) -> engine::Component& {
        throw Exception("component class " + full + " is abstract and cannot be added");
    };
    if constexpr (AppliesValues<T>) entry.read = Templates::ComponentTypes::ValuesOf<T>();
    return entry;
}

}  // namespace Detail

// A class templates can only name through a derived one; it is listed so base lookups walk
// through it. A null base makes it a root.
template <class T>
void Abstract(const char* name, const char* base) {
    Templates::ComponentTypes::Entry entry = Detail::AbstractEntry<T>(name);
    entry.baseFullName = base ? Full(base) : std::string();
    Templates::ComponentTypes::Register(std::move(entry));
}
// The same with the base taken from C++.
template <class T, class Base>
void Abstract(const char* name) {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "T must derive from Base");
    Templates::ComponentTypes::Entry entry = Detail::AbstractEntry<T>(name);
    entry.baseType = typeid(Base);
    Templates::ComponentTypes::Register(std::move(entry));
}

}  // namespace Tavrin::Application::Entities::EntityTypes
