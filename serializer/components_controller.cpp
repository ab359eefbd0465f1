/*
 * Keeps a table of one object's components and writes stored records into it by slot number. One
 * constructor fills the table from a given mask; the other reads the components already present
 * and derives the mask from them. Both walk the types in configuration order, which the prepared
 * slot numbers rely on. SetValues hands the current root to each record, so root has to be set
 * first, as SetHierarchy does, where values depend on it.
 */
#include "serializer/components_controller.h"

#include <spdlog/spdlog.h>

#include <stdexcept>
#include <typeindex>

#include "framework/entities/node.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {

ComponentsController::ComponentsController(const ComponentsMask& mask, engine::SceneObject& object)
    : object_(&object),
      world_(&object.world()),
      objectId_(object.id()),
      keyMask_(mask),
      keyMaskText_(mask.ToString()) {
    for (const ComponentType* type : mask.GetContainedTypes())
        AddComponent(*type, SerializersManager::GetOrAdd(object, *type));
}

ComponentsController::ComponentsController(engine::SceneObject& object)
    : object_(&object), world_(&object.world()), objectId_(object.id()) {
    std::vector<std::type_index> types;
    for (const ComponentType& type : SerializationConfigManager::GetSerializationTypes()) {
        ComponentRef found = SerializersManager::Find(object, type);
        if (!type.isTransform && !found.component) continue;
        AddComponent(type, found);
        types.push_back(type.type);
    }
    // A component outside the serialization types cannot be in a mask.
    for (const auto& component : object.components()) {
        bool known = false;
        for (const Slot& slot : components_) known = known || slot.component.component == component.get();
        const engine::Component& held = *component;
        // Add runs on a throwaway mask for its exception alone: it throws when the type is not
        // configured.
        if (!known) ComponentsMask().Add(typeid(held));
    }
    keyMask_ = ComponentsMask(types);
    keyMaskText_ = keyMask_.ToString();
}

void ComponentsController::AddComponent(const ComponentType& type, ComponentRef component) {
    // FindSlot returns the first match, so a second entry with the same short name could not be
    // reached by name.
    if (FindSlot(type.shortName) >= 0)
        throw Exception("An object carries two components of type " + type.shortName + ": " +
                        object_->name());
    components_.push_back({type.shortName, component});
    if (type.isNode) node_ = dynamic_cast<Entities::Node*>(component.component);
}

int ComponentsController::FindSlot(std::string_view shortName) const {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].shortName == shortName) return static_cast<int>(i);
    return -1;
}

void ComponentsController::SetHierarchy(engine::Transform& newRoot, std::span<const int> path) {
    // root changes only after the object is placed, so if RestoreHierarchy throws, the earlier
    // root stays in effect.
    TransformHelper::RestoreHierarchy(newRoot, transform(), path);
    root = &newRoot;
}

void ComponentsController::SetValues(const MaskElementData& data) {
    // An element is taken from the pool of its mask, whose objects all carry that mask's text.
    const bool samePool = pool_ != nullptr && data.pool == pool_;
    // An object without a pool, or a record from another pool, falls back to comparing mask text;
    // two null pools do not count as a match.
    if (!samePool && data.componentsMaskStr != keyMaskText_) {
        spdlog::error("You are trying to set element data with wrong components mask!");
        return;
    }
    engine::Transform& base = root ? *root : transform();
    const Slot* slots = components_.data();
    const auto count = static_cast<unsigned>(components_.size());
    for (const ComponentData& component : data.componentsInfo) {
        // Unsigned, so a missing slot (-1) fails the same test as one past the end.
        const auto slot = static_cast<unsigned>(component.slot);
        // Slot -1 becomes 4294967295 here. Records before the failing one are already written and
        // are not rolled back.
        if (slot >= count)
            throw std::out_of_range("The given key '" + component.componentName +
                                    "' was not present in the dictionary.");
        component.Deserialize(slots[slot].component, base);
    }
}

}  // namespace Tavrin::Serialization
