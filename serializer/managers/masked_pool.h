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
    // children of a taken object are detached (and logged).
    Serialization::ComponentsController& Take();
    // Parks the object under the container, inactive.
    void Put(Serialization::ComponentsController& controller);
    // A new bare object "mask.element.<mask>" at the top of the scene, registered.
    Serialization::ComponentsController& CreateElement();

    const std::string& currentMask() const { return currentMask_; }
    engine::Transform& parent() const { return container_->transform(); }
    int startElementsCount() const { return startElementsCount_; }
    int freeCount() const { return static_cast<int>(pooledObjects_.size()); }
    // Bare objects made so far.
    int createdCount() const { return created_; }

  private:
    std::string currentMask_;
    engine::SceneObject* container_;
    int startElementsCount_;
    int created_ = 0;
    std::vector<Serialization::ComponentsController*> pooledObjects_;
};

}  // namespace Tavrin::Managers
