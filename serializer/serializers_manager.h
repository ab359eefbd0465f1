#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "serializer/base_serializer.h"

namespace Tavrin::Serialization {

// A component class a block may name: the object's transform or a class of the component
// registry (engine components and entities alike).
struct ComponentType {
    std::string fullName;   // "engine.physics.BoxCollider"
    std::string shortName;  // "BoxCollider": key of the serializer and of the object's table
    std::type_index type = typeid(void);
    bool isTransform = false;
    bool isNode = false;  // an entity class (derives from Tavrin::Entities::Node)
};

// The serializer record classes by key (the class name without "Serializer", which is also the
// short name of the component class it serves) and the component classes by full name.
class SerializersManager {
  public:
    using Factory = std::unique_ptr<BaseSerializer> (*)();

    // The full name blocks give the transform.
    static constexpr std::string_view kTransformFullName = "engine.Transform";

    // Registers a record class under its key; the same key twice is an error of the registry.
    static void Register(std::string key, Factory factory);
    template <class S>
    static void Register() {
        Register(std::string(S::kKey), [] { return std::unique_ptr<BaseSerializer>(new S); });
    }
    static bool Has(std::string_view key);
    // A new, empty record for the component class of that short name; fails with
    // "Serializer for <name> not found".
    static std::unique_ptr<BaseSerializer> Create(std::string_view shortName);

    // The component class of a full name; nullopt when nothing is called so.
    static std::optional<ComponentType> FindComponentType(std::string_view fullName);
    // The object's component of exactly that class (or its transform); component null when absent.
    static ComponentRef Find(engine::SceneObject& object, const ComponentType& type);
    // As Find, adding the component when the object has none.
    static ComponentRef GetOrAdd(engine::SceneObject& object, const ComponentType& type);
};

}  // namespace Tavrin::Serialization
