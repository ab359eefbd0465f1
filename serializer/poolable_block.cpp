#include "serializer/poolable_block.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"
#include "engine/render/static_batch.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/static_geometry.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {
namespace {

// The pools were resolved when the block was prepared, and a prepared block is laid only while
// they stand; an element without one has no pool to look up now either.

ComponentsController& TakeBareObject(const MaskElementData& element) {
    if (!element.pool) throw Managers::MaskedPoolsManager::NoPoolError(element.componentsMaskStr);
    return element.pool->Take();
}

Pool& EntityPool(const PoolableElementData& element) {
    if (!element.pool) throw Exception("Pool of type <b>" + element.typeName + "</b> is not found.");
    return *element.pool;
}

// Resolved with the entity's pool, which the element was taken from.
Managers::ComponentControllersManager::ComponentsControllerGroup& EntityGroup(
    const PoolableElementData& element, Entities::Node& node) {
    return element.groups->Of(node);
}

// Most blocks stand unturned, and every disposal turns the block back: the identity, which is
// what the angles (0, 0, 0) give, needs no sines.
void SetEulerAngles(engine::Transform& transform, const glm::vec3& degrees) {
    if (degrees == glm::vec3(0.f))
        transform.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    else
        transform.SetEulerAngles(degrees);
}

}  // namespace

PoolableBlock::PoolableBlock() {
    constexpr std::size_t kTypicalElements = 32;
    maskPoolControllers_.reserve(kTypicalElements);
    nodePoolElements_.reserve(kTypicalElements);
    nodeHandOuts_.reserve(kTypicalElements);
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
    const Placement placement{data, position, rotation};
    return Managers::PoolsManager::CreateElement<PoolableBlock>(
        [&placement](Entities::Node& node) { static_cast<PoolableBlock&>(node).Assemble(placement); });
}

void PoolableBlock::Assemble(const Placement& placement) {
    Generate(placement.data);
    SetSize(placement.data.size);
    Activate();
    CreateNodeChildren();
    transform().SetPosition(placement.position);
    SetEulerAngles(transform(), placement.rotation);
    CreateMaskChildren();
    MergeStaticPieces(placement.data);
}

void PoolableBlock::PrepareStaticGeometry(const SerializedBlockData& data) {
    if (data.staticGeometry || !data.isPrepared()) return;
    auto& block = static_cast<PoolableBlock&>(
        Managers::PoolsManager::CreateElementWithoutEvents(typeid(PoolableBlock)));
    block.Generate(data);
    data.staticGeometry = BlockStaticGeometry::Build(block.maskPoolControllers_, data.path());
    // Handed out without events and never created: Dispose(false) parks them again (the taking
    // apart disposes only created ones).
    for (Entities::Node* node : block.nodePoolElements_) node->Dispose(false);
    block.DestroyChildren();
    block.Dispose(false);
}

void PoolableBlock::MergeStaticPieces(const SerializedBlockData& data) {
    if (!root_) return;
    if (!data.staticGeometry || !data.staticGeometryChecked) {
        data.staticGeometry =
            BlockStaticGeometry::Build(maskPoolControllers_, data.path(), data.staticGeometry);
        data.staticGeometryChecked = true;
    }
    staticGeometry_ = data.staticGeometry;
    if (!staticGeometry_->batch) return;
    if (!staticRenderer_) staticRenderer_ = GetComponent<engine::render::StaticBatchRenderer>();
    if (!staticRenderer_) staticRenderer_ = &object().AddComponent<engine::render::StaticBatchRenderer>();
    for (std::uint32_t piece : staticGeometry_->pieces)
        maskPoolControllers_[piece]->gameObject().GetComponent<engine::render::MeshRenderer>()->SetEnabled(
            false);
    // Cameras pick the merged draws by the pieces' layer.
    object().SetLayer(staticGeometry_->layer);
    staticRenderer_->Set(staticGeometry_->batch, root_);
}

void PoolableBlock::SplitStaticPieces() {
    if (!staticGeometry_) return;
    if (staticRenderer_) staticRenderer_->Clear();
    if (staticGeometry_->batch)
        for (std::uint32_t piece : staticGeometry_->pieces)
            if (piece < maskPoolControllers_.size() && !IsGone(*maskPoolControllers_[piece]))
                if (auto* renderer = maskPoolControllers_[piece]
                                         ->gameObject()
                                         .GetComponent<engine::render::MeshRenderer>())
                    renderer->SetEnabled(true);
    staticGeometry_.reset();
}

void PoolableBlock::Generate(const SerializedBlockData& data) {
    size_ = data.size;
    destructionsAtLay_ = engine::SceneObject::destructions();
    // Taken last element first: the taking apart gives them back first to last, so each element
    // gets the object it had at the block's last lay, whose values mostly match its record already.
    const std::vector<MaskElementData>& masks = data.maskElementsData;
    maskPoolControllers_.resize(masks.size());
    try {
        for (std::size_t i = masks.size(); i-- > 0;) maskPoolControllers_[i] = &TakeBareObject(masks[i]);
    } catch (...) {
        // The ones taken go back at the taking apart.
        std::erase(maskPoolControllers_, nullptr);
        throw;
    }
    ComponentsController& rootController = *maskPoolControllers_.at(0);
    rootController.gameObject().SetParent(&object(), false);
    root_ = &rootController.transform();
    rootController.root = root_;

    // A bare object's record lies in the block's list of them: no virtual call tells it apart.
    const std::less<const void*> before;
    const MaskElementData* const firstMask = masks.data();
    const MaskElementData* const endMask = firstMask + masks.size();
    for (std::size_t e = 1; e < data.elementsData.size(); ++e) {
        const ElementDataBase& element = *data.elementsData[e];
        const void* const at = &element;
        if (before(at, firstMask) || !before(at, endMask)) {
            const auto& poolable = static_cast<const PoolableElementData&>(element);
            Entities::Node& node = EntityPool(poolable).CreateWithoutEvents();
            TransformHelper::RestoreHierarchy(*root_, node.transform(), poolable.pathToRootTransform);
            poolable.transformData.Apply(node.object());
            nodePoolElements_.push_back(&node);
            nodeHandOuts_.push_back(PoolHandle::Of(node));
        } else {
            const auto& mask = static_cast<const MaskElementData&>(element);
            const auto index = static_cast<std::size_t>(&mask - firstMask);
            maskPoolControllers_[index]->SetHierarchy(*root_, mask.pathToRootTransform);
        }
    }
    for (std::size_t j = 0; j < data.poolableElementsData.size() && j < nodePoolElements_.size(); ++j) {
        const PoolableElementData& poolable = data.poolableElementsData[j];
        if (!poolable.isValuesSaved) continue;
        EntityGroup(poolable, *nodePoolElements_[j]).SetValues(poolable.mainElementsValues, *root_);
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
    SetEulerAngles(transform(), glm::vec3(0.f));
}

void PoolableBlock::DestroyChildren() {
    SplitStaticPieces();
    for (ComponentsController* controller : maskPoolControllers_) {
        if (IsGone(*controller)) {
            // Destroyed by someone else while the block stood, with whatever hung below it.
            if (Managers::MaskedPool* pool = controller->pool()) pool->Forget(*controller);
            continue;
        }
        controller->Destroy();
        // Straight to the pool it came from; without one, the manager fails naming the mask.
        if (Managers::MaskedPool* pool = controller->pool())
            pool->Put(*controller);
        else
            Managers::MaskedPoolsManager::Put(*controller);
    }
    for (std::size_t j = 0; j < nodePoolElements_.size(); ++j) {
        Entities::Node* node = nodePoolElements_[j];
        if (!nodeHandOuts_[j].IsCurrent()) continue;  // handed to another since, or destroyed
        if (node->isCreated()) node->Dispose(true);
        node->Unsubscribe();
    }
    maskPoolControllers_.clear();
    nodePoolElements_.clear();
    nodeHandOuts_.clear();
    root_ = nullptr;
}

void PoolableBlock::RegisterPool() {
    // Asked of the pools themselves, so the pool comes back after they are reset.
    if (Managers::PoolsManager::IsRegistered(kClassName)) return;
    Managers::PoolsManager::RegisterTemplate(
        {kClassName, [] {
             engine::SceneObject* object = engine::SceneObject::Create("PoolableBlock");
             object->SetActive(false);
             // The block's root goes under it at every lay.
             object->ReserveChildren(1);
             // Made with the block, so no lay adds a component.
             object->AddComponent<engine::render::StaticBatchRenderer>();
             return static_cast<Entities::Node*>(&object->AddComponent<PoolableBlock>());
         }});
}

}  // namespace Tavrin::Serialization
