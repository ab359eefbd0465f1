#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "serializer/components_mask.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Serialization {

// The component table of one live object, by short class name, and the writing of stored values
// into it.
class ComponentsController {
  public:
    // A bare object: takes or adds every component of the mask, in configuration order.
    ComponentsController(const ComponentsMask& mask, engine::SceneObject& object);
    // An object of an entity's tree: every component it carries; its mask follows from them.
    explicit ComponentsController(engine::SceneObject& object);

    const ComponentsMask& keyMask() const { return keyMask_; }
    // The canonical text of keyMask, kept so comparisons never allocate.
    const std::string& keyMaskText() const { return keyMaskText_; }
    engine::SceneObject& gameObject() const { return *object_; }
    engine::Transform& transform() const { return object_->transform(); }
    Entities::Node* node() const { return node_; }

    // The block root's transform in effect for this object.
    engine::Transform* root = nullptr;

    // Places the object at its path below root, then takes root as its own.
    void SetHierarchy(engine::Transform& root, std::span<const int> path);
    // Writes every stored component value; a record of another mask is logged and skipped.
    void SetValues(const MaskElementData& data);
    // Creates and subscribes the object's entity, if it has one.
    void Create();
    // Disposes and unsubscribes the object's entity, if it has one.
    void Destroy();

  private:
    void AddComponent(const ComponentType& type, ComponentRef component);

    engine::SceneObject* object_;
    ComponentsMask keyMask_;
    std::string keyMaskText_;
    std::map<std::string, ComponentRef, std::less<>> componentsDict_;
    Entities::Node* node_ = nullptr;
};

}  // namespace Tavrin::Serialization
