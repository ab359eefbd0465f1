/*
 * Keeps the table of serializer factories and links component classes to live components.
 * Serializers are registered under a key, and Create makes a new record from the factory found
 * under a short name. FindComponentType turns a full class name into the description that Find and
 * GetOrAdd use on an object. The transform is treated apart throughout: it has a fixed description
 * and is represented by the object with a null component.
 */
#include "serializer/serializers_manager.h"

#include <map>

#include "framework/core/static_manager.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Serialization {
namespace {

struct State {
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, SerializersManager::Factory, std::less<>> registry;
};
using Manager = StaticManager<State>;
constexpr Manager::Definition kManager{.name = "Tavrin.Serialization.SerializersManager"};

std::map<std::string, SerializersManager::Factory, std::less<>>& Registry() {
    return Manager::state().registry;
}

}  // namespace

void SerializersManager::Register(std::string key, Factory factory) {
    Manager::RegisterReset(kManager);
    auto [it, added] = Registry().emplace(std::move(key), factory);
    // Registering the same factory again under its key is harmless. A different one throws, and
    // the first stays in place, since emplace does not overwrite.
    if (!added && it->second != factory)
        throw Exception("Two serializers are registered under the key " + it->first);
}

bool SerializersManager::Has(std::string_view key) {
    return Registry().count(key) != 0;
}

std::unique_ptr<BaseSerializer> SerializersManager::Create(std::string_view shortName) {
    auto it = Registry().find(shortName);
    if (it == Registry().end()) throw Exception("Serializer for " + std::string(shortName) + " not found");
    return it->second();
}

std::optional<ComponentType> SerializersManager::FindComponentType(std::string_view fullName) {
    if (fullName == kTransformFullName)
        return ComponentType{std::string(kTransformFullName), "Transform", typeid(engine::Transform), true,
                             false};
    const Templates::ComponentTypes::Entry* entry = Templates::ComponentTypes::Find(fullName);
    // Only an exact full name counts, even if the lookup answers to something else.
    if (!entry || entry->fullName != fullName) return std::nullopt;
    return ComponentType{entry->fullName, entry->shortName, entry->type, false,
                         Templates::ComponentTypes::IsA(entry->fullName, typeid(Entities::Node))};
}

// For the transform a null component is the normal answer; for other types it means that none was
// found.
ComponentRef SerializersManager::Find(engine::SceneObject& object, const ComponentType& type) {
    if (type.isTransform) return {&object, nullptr};
    for (const auto& component : object.components()) {
        const engine::Component& held = *component;
        // Compares the exact dynamic class, so a component of a derived class does not match. With
        // several of one class, the first is taken.
        if (std::type_index(typeid(held)) == type.type) return {&object, component.get()};
    }
    return {&object, nullptr};
}

ComponentRef SerializersManager::GetOrAdd(engine::SceneObject& object, const ComponentType& type) {
    ComponentRef found = Find(object, type);
    // The transform must return here: its null component does not mean that something has to be
    // added.
    if (type.isTransform || found.component) return found;
    const Templates::ComponentTypes::Entry* entry = Templates::ComponentTypes::Find(type.fullName);
    if (!entry || !entry->add) throw Exception("No component class is named " + type.fullName);
    return {&object, &entry->add(object)};
}

}  // namespace Tavrin::Serialization
