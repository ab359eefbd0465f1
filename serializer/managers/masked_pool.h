#pragma once

#include <string>
#include <vector>

#include "serializer/components_controller.h"

namespace Tavrin::Managers {

// Bare objects of one mask, last in first out, parked inactive under the pool's container object.
class MaskedPool {
  public:
    // Creates the container "masked_pool_<mask>" and prewarms count objects.
    MaskedPool(std::string mask, int count);

    // A free object; a new active one at the top of the scene when none is free. Leftover
    // children of a taken object are detached (and logged). Inline, as Put: every lay takes and
    // gives back each of its bare objects.
    Serialization::ComponentsController& Take() {
        if (pooledObjects_.empty()) return CreateElement();
        Serialization::ComponentsController& controller = *pooledObjects_.back();
        pooledObjects_.pop_back();
        if (controller.gameObject().childCount() > 0) DetachLeftovers(controller.gameObject());
        return controller;
    }
    // Parks the object under the container, inactive.
    void Put(Serialization::ComponentsController& controller) {
        // Switched off before the move: an element still below its block's root is already off,
        // and moving it under the (active) container first would switch it on and off again.
        controller.gameObject().SetActive(false);
        // Its local pose is kept, not its world one: the next lay writes every element's local
        // placement anew, so working out where it stood would be thrown away.
        controller.gameObject().SetParent(container_, false);
        pooledObjects_.push_back(&controller);
    }
    // Drops an object destroyed by someone else while taken; the pool makes another when it runs
    // short.
    void Forget(Serialization::ComponentsController& controller);
    // A new bare object "mask.element.<mask>" at the top of the scene, registered.
    Serialization::ComponentsController& CreateElement();
    // Every object of the pool, made or to be made, keeps room for that many children (and an
    // entity's spare room): a block prepared says how many its elements of this mask take, so
    // laying it, and playing its effects, never grows a list.
    void ReserveChildren(int count);

    const std::string& currentMask() const { return currentMask_; }
    engine::Transform& parent() const { return container_->transform(); }
    int startElementsCount() const { return startElementsCount_; }
    int freeCount() const { return static_cast<int>(pooledObjects_.size()); }
    // Bare objects made so far.
    int createdCount() const { return created_; }

  private:
    static void DetachLeftovers(engine::SceneObject& object);
    void MakeRoom(Serialization::ComponentsController& controller) const;

    std::string currentMask_;
    engine::SceneObject* container_;
    int startElementsCount_;
    int created_ = 0;
    int childRoom_ = 0;
    std::vector<Serialization::ComponentsController*> pooledObjects_;
    std::vector<Serialization::ComponentsController*> made_;  // every object of the pool, taken or free
};

}  // namespace Tavrin::Managers
