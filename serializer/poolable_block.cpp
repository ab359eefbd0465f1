#include "serializer/poolable_block.h"

#include <unordered_map>

#include "framework/core/pool.h"
#include "framework/core/reset_registry.h"
#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {
namespace {

// The arguments of the block being handed out; kept here so the pool's set-up action captures
// nothing and never allocates.
struct Pending {
    const SerializedBlockData* data = nullptr;
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};
};
Pending& PendingBlock() {
    static Pending pending;
    return pending;
}

std::unordered_map<const Entities::Node*, std::uint64_t>& HandOutSerials() {
    static std::unordered_map<const Entities::Node*, std::uint64_t> serials;
    return serials;
}
std::uint64_t& NextSerial() {
    static std::uint64_t serial = 0;
    return serial;
}

void PreCreate(Entities::Node& node) {
    auto& block = static_cast<PoolableBlock&>(node);
    const Pending& pending = PendingBlock();
    block.SetSize(pending.data->size);
    block.Activate();
    block.CreateNodeChildren();
    block.transform().SetPosition(pending.position);
    block.transform().SetEulerAngles(pending.rotation);
    block.CreateMaskChildren();
}

}  // namespace

PoolableBlock::PoolableBlock() {
    constexpr std::size_t kTypicalElements = 32;
    maskPoolControllers_.reserve(kTypicalElements);
    nodePoolElements_.reserve(kTypicalElements);
    nodeSerials_.reserve(kTypicalElements);
}

PoolableBlock& PoolableBlock::Create(const SerializedBlockData& data) {
    return Create({}, {}, data);
}

PoolableBlock& PoolableBlock::Create(const glm::vec3& position, const SerializedBlockData& data) {
    return Create(position, {}, data);
}

PoolableBlock& PoolableBlock::Create(const glm::vec3& position, const glm::vec3& rotation,
                                     const SerializedBlockData& data) {
    if (!data.isPrepared()) throw Exception("Block " + data.path() + " was not prepared");
    PendingBlock() = {&data, position, rotation};
    static const PoolPreCreate preCreate = [](Entities::Node& node) {
        auto& block = static_cast<PoolableBlock&>(node);
        block.Generate(*PendingBlock().data);
        PreCreate(node);
    };
    return Managers::PoolsManager::CreateElement<PoolableBlock>(preCreate);
}

void PoolableBlock::Generate(const SerializedBlockData& data) {
    size_ = data.size;
    ComponentsController& rootController =
        Managers::MaskedPoolsManager::Take(data.maskElementsData.at(0).componentsMaskStr);
    maskPoolControllers_.push_back(&rootController);
    rootController.gameObject().SetParent(&object(), false);
    root_ = &rootController.transform();
    rootController.root = root_;

    const auto& templates = Templates::ComponentTypes::Find;
    for (std::size_t e = 1; e < data.elementsData.size(); ++e) {
        const ElementDataBase& element = *data.elementsData[e];
        if (element.IsPoolable()) {
            const auto& poolable = static_cast<const PoolableElementData&>(element);
            const Templates::ComponentTypes::Entry* entry = templates(poolable.typeName);
            if (!entry) throw Exception("No entity class is named " + poolable.typeName);
            Entities::Node& node = Managers::PoolsManager::GetPoolByIndex(entry->type).CreateWithoutEvents();
            TransformHelper::RestoreHierarchy(*root_, node.transform(), poolable.pathToRootTransform);
            poolable.transformData.Apply(node.object());
            nodePoolElements_.push_back(&node);
            const std::uint64_t serial = ++NextSerial();
            HandOutSerials()[&node] = serial;
            nodeSerials_.push_back(serial);
        } else {
            const auto& mask = static_cast<const MaskElementData&>(element);
            ComponentsController& controller = Managers::MaskedPoolsManager::Take(mask.componentsMaskStr);
            controller.SetHierarchy(*root_, mask.pathToRootTransform);
            maskPoolControllers_.push_back(&controller);
        }
    }
    for (std::size_t j = 0; j < data.poolableElementsData.size() && j < nodePoolElements_.size(); ++j) {
        const PoolableElementData& poolable = data.poolableElementsData[j];
        if (!poolable.isValuesSaved) continue;
        Managers::ComponentControllersManager::GetComponentsControllerGroup(nodePoolElements_[j]->object())
            .SetValues(poolable.mainElementsValues, *root_);
    }
    for (std::size_t i = 0; i < data.maskElementsData.size() && i < maskPoolControllers_.size(); ++i)
        maskPoolControllers_[i]->SetValues(data.maskElementsData[i]);
}

void PoolableBlock::CreateChildren() {
    CreateMaskChildren();
    CreateNodeChildren();
}

void PoolableBlock::CreateNodeChildren() {
    for (Entities::Node* node : nodePoolElements_) {
        node->Create(true);
        node->Subscribe();
    }
}

void PoolableBlock::CreateMaskChildren() {
    for (ComponentsController* controller : maskPoolControllers_) {
        Entities::Node* node = controller->node();
        if (node && node->isActiveAndEnabled()) controller->Create();
    }
}

void PoolableBlock::OnDispose() {
    Node::OnDispose();
    Reset();
    DestroyChildren();
}

void PoolableBlock::Reset() {
    transform().SetPosition(glm::vec3(0.f));
    transform().SetEulerAngles(glm::vec3(0.f));
}

void PoolableBlock::DestroyChildren() {
    for (ComponentsController* controller : maskPoolControllers_) {
        controller->Destroy();
        Managers::MaskedPoolsManager::Put(*controller);
    }
    auto& serials = HandOutSerials();
    for (std::size_t j = 0; j < nodePoolElements_.size(); ++j) {
        Entities::Node* node = nodePoolElements_[j];
        auto it = serials.find(node);
        if (it == serials.end() || it->second != nodeSerials_[j]) continue;  // handed to another since
        if (node->isCreated()) node->Dispose(true);
        node->Unsubscribe();
    }
    maskPoolControllers_.clear();
    nodePoolElements_.clear();
    nodeSerials_.clear();
    root_ = nullptr;
}

void PoolableBlock::RegisterPool() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // The pools forget their templates when the managers are reset; so does this guard.
    ResetRegistry::Register("Tavrin.Serialization.PoolableBlock", [] { registered = false; });
    Managers::PoolsManager::RegisterTemplate(
        {kClassName, [] {
             engine::SceneObject* object = engine::SceneObject::Create("PoolableBlock");
             object->SetActive(false);
             return static_cast<Entities::Node*>(&object->AddComponent<PoolableBlock>());
         }});
}

}  // namespace Tavrin::Serialization
