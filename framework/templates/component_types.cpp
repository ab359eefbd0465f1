/*
 * Keeps the list of component classes that templates may name and answers lookups by name, by C++
 * type and up the chain of bases. Register fills the list, Reset empties it, and both bump a
 * generation counter that lets holders of earlier readings notice the change. Entries sit in a
 * vector, so a pointer from Find or BaseOf is good only until the next Register or Reset.
 */
#include "framework/templates/component_types.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "framework/core/exception.h"
#include "framework/core/reset_registry.h"
#include "framework/core/type_name.h"

namespace Tavrin::Templates {
namespace {

std::vector<ComponentTypes::Entry>& Entries() {
    static std::vector<ComponentTypes::Entry> entries;
    return entries;
}

std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

std::string ShortName(std::string_view fullName) {
    // "Tavrin.Entities.Button" has its last dot at index 15, so the short name is "Button"; a name
    // without dots is used whole.
    auto dot = fullName.rfind('.');
    return std::string(dot == std::string_view::npos ? fullName : fullName.substr(dot + 1));
}

}  // namespace

void ComponentTypes::Register(Entry entry) {
    if (entry.shortName.empty()) entry.shortName = ShortName(entry.fullName);
    ENGINE_ASSERT(!Find(entry.fullName), "component class registered twice");
    ResetRegistry::Register("Tavrin.Templates.ComponentTypes", &ComponentTypes::Reset);
    Entries().push_back(std::move(entry));
    ++Generation();
}

const ComponentTypes::Entry* ComponentTypes::Find(std::string_view name) {
    const auto& entries = Entries();
    for (const Entry& e : entries)
        if (e.fullName == name) return &e;
    // Full names get a complete pass first, so a short name cannot shadow another class's full
    // name; among equal short names the first registered wins.
    for (const Entry& e : entries)
        if (e.shortName == name) return &e;
    return nullptr;
}

const ComponentTypes::Entry* ComponentTypes::Find(std::type_index type) {
    for (const Entry& e : Entries())
        if (e.type == type) return &e;
    return nullptr;
}

const ComponentTypes::Entry* ComponentTypes::BaseOf(const Entry& entry) {
    if (entry.baseType == typeid(void)) return nullptr;
    const Entry* base = Find(entry.baseType);
    // Ending a walk here would quietly leave the class out of its bases' templates.
    if (!base)
        throw Exception("component class " + entry.fullName + " derives from " + TypeName(entry.baseType) +
                        ", which is not a registered component class");
    return base;
}

bool ComponentTypes::IsA(std::string_view name, std::type_index type) {
    const Entry* entry = Find(name);
    // Bounded walk, so a registration cycle cannot hang start-up.
    for (int depth = 0; depth < 32 && entry; ++depth) {
        if (entry->type == type) return true;
        entry = BaseOf(*entry);
    }
    return false;
}

void ComponentTypes::ThrowAbstract(const std::string& fullName) {
    throw Exception("component class " + fullName + " is abstract and cannot be added");
}

std::uint64_t ComponentTypes::generation() {
    return Generation();
}

void ComponentTypes::Reset() {
    Entries().clear();
    // Counts on instead of restarting at 0, so a reading made before the reset does not match
    // afterwards.
    ++Generation();
}

}  // namespace Tavrin::Templates
