#pragma once

#include <string>
#include <string_view>

#include "framework/templates/component_types.h"

// How the game's entity classes join the template registry under "Tavrin.Application.Entities.".
namespace Tavrin::Application::Entities::EntityTypes {

inline std::string Full(std::string_view name) {
    std::string full = "Tavrin.Application.Entities.";
    full.append(name);
    return full;
}

// The base taken from C++: a class that does not derive from Base fails to build.
template <class T, class Base>
void Concrete(const char* name) {
    Templates::ComponentTypes::Register<T, Base>(Full(name));
}

// A class templates can only name through a derived one; Base void makes it a root.
template <class T, class Base = void>
void Abstract(const char* name) {
    Templates::ComponentTypes::RegisterAbstract<T, Base>(Full(name));
}

}  // namespace Tavrin::Application::Entities::EntityTypes
