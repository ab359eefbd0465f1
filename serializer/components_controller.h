#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/entities/node.h"
#include "serializer/components_mask.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Managers {
class MaskedPool;
}

namespace Tavrin::Serialization {

// The component table of one live object and the writing of stored values into it. The table
// follows the configuration order of the object's types, so a record's slot in it follows from
// its mask alone and is resolved when the block is prepared (ComponentsMask::SlotOf).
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
    // The object was destroyed, or is due to be at the frame's end, by someone else: it must not be
    // reached again nor go back to a pool. Asked without reaching into the object.
    bool IsGone() const {
        const engine::SceneObject* object = world_->Resolve(objectId_);
        return object == nullptr || object->isDestroyed();
    }
    engine::Transform& transform() const { return object_->transform(); }
    Entities::Node* node() const { return node_; }
    // The component of a slot in 0 … componentCount() - 1.
    ComponentRef component(int slot) const { return components_[static_cast<std::size_t>(slot)].component; }
    int componentCount() const { return static_cast<int>(components_.size()); }
    // The slot of a component by short class name; -1 when the object has none.
    int FindSlot(std::string_view shortName) const;

    // The masked pool the bare object belongs to; null for an object of an entity's tree.
    Managers::MaskedPool* pool() const { return pool_; }
    void SetPool(Managers::MaskedPool* pool) { pool_ = pool; }

    // The block root's transform in effect for this object.
    engine::Transform* root = nullptr;

    // Places the object at its path below root, then takes root as its own.
    void SetHierarchy(engine::Transform& root, std::span<const int> path);
    // Writes every stored component value into its prepared slot; a record of another mask is
    // logged and skipped.
    void SetValues(const MaskElementData& data);
    // Creates and subscribes the object's entity, if it has one. Inline, as Destroy: each lay
    // creates and disposes every entity of its bare objects.
    void Create() {
        if (!node_) return;
        node_->Create(true);
        node_->Subscribe();
    }
    // Disposes and unsubscribes the object's entity, if it has one.
    void Destroy() {
        if (!node_) return;
        node_->Dispose(true);
        node_->Unsubscribe();
    }

  private:
    struct Slot {
        std::string shortName;
        ComponentRef component;
    };
    void AddComponent(const ComponentType& type, ComponentRef component);

    engine::SceneObject* object_;
    const engine::World* world_;
    engine::ObjectId objectId_;
    ComponentsMask keyMask_;
    std::string keyMaskText_;
    std::vector<Slot> components_;
    Entities::Node* node_ = nullptr;
    Managers::MaskedPool* pool_ = nullptr;
};

}  // namespace Tavrin::Serialization
