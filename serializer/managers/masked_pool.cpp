/*
 * Makes bare objects that share one component mask and parks them for reuse. Each new element is
 * registered with the controllers manager, which owns its controller; the lists here hold plain
 * pointers. Storage for the free list, the container and each element's children is reserved
 * ahead, so later parking and attaching need not grow it.
 */
#include "serializer/managers/masked_pool.h"

#include <spdlog/spdlog.h>

#include "framework/entities/node.h"
#include "serializer/managers/component_controllers_manager.h"

namespace Tavrin::Managers {

MaskedPool::MaskedPool(std::string mask, int count)
    : currentMask_(std::move(mask)),
      container_(engine::SceneObject::Create("masked_pool_" + currentMask_)),
      startElementsCount_(count) {
    // A negative count reserves nothing and the loop makes no elements.
    pooledObjects_.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) Put(CreateElement());
}

void MaskedPool::DetachLeftovers(engine::SceneObject& object) {
    spdlog::warn("{} has uncleared childs! Check it out.", object.name());
    // The count is reread on each pass because unparenting shrinks the list being walked.
    while (object.childCount() > 0) {
        engine::SceneObject* child = object.GetChild(object.childCount() - 1);
        child->SetParent(nullptr, true);
        spdlog::info("{} unparented", child->name());
    }
}

// Both lists must drop the pointer before the controller dies, since ReserveChildren walks made_.
void MaskedPool::Forget(Serialization::ComponentsController& controller) {
    std::erase(pooledObjects_, &controller);
    std::erase(made_, &controller);
}

Serialization::ComponentsController& MaskedPool::CreateElement() {
    engine::SceneObject* object = engine::SceneObject::Create("mask.element." + currentMask_);
    ++created_;
    Serialization::ComponentsController& controller =
        ComponentControllersManager::GetNewMaskElementController(*object, currentMask_);
    controller.SetPool(this);
    made_.push_back(&controller);
    // Parked all at once, every object fits under the container and in the free list.
    if (made_.capacity() > pooledObjects_.capacity()) {
        // Runs only when made_ has outgrown the free list: at capacities 8 and 4, both reserves
        // ask for 8.
        pooledObjects_.reserve(made_.capacity());
        container_->ReserveChildren(made_.capacity());
    }
    MakeRoom(controller);
    return controller;
}

void MaskedPool::ReserveChildren(int count) {
    // Room only grows: after 6, a request for 3 changes nothing. Elements created later get the
    // same room through MakeRoom.
    if (count <= childRoom_) return;
    childRoom_ = count;
    for (Serialization::ComponentsController* controller : made_) MakeRoom(*controller);
}

void MaskedPool::MakeRoom(Serialization::ComponentsController& controller) const {
    const std::size_t spare = controller.node() != nullptr ? Entities::Node::kSpareChildren : 0;
    controller.gameObject().ReserveChildren(static_cast<std::size_t>(childRoom_) + spare);
}

}  // namespace Tavrin::Managers
