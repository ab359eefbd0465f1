/*
 * Turns a live object tree into block data by a recursive walk that appends to one shared
 * SerializedBlockData. At each object it either stores a pooled entity and goes no deeper, or
 * stores a mask element and then visits the children. Paths and component records are both made
 * against the same root, passed down unchanged. A failure leaves by exception, so the caller gets
 * a complete block or none.
 */
#include "serializer/block_writer.h"

#include <typeindex>
#include <vector>

#include "framework/core/type_name.h"
#include "serializer/components_mask.h"
#include "serializer/data_asset_text.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {
namespace {

std::string Describe(const std::vector<int>& path, const engine::SceneObject& object) {
    std::string text = "object [";
    for (std::size_t i = 0; i < path.size(); ++i) text += (i ? ", " : "") + std::to_string(path[i]);
    return text + "] \"" + object.name() + "\"";
}

MaskElementData WriteElement(engine::SceneObject& root, engine::SceneObject& object) {
    MaskElementData element;
    element.pathToRootTransform = TransformHelper::GetChildPath(root.transform(), object.transform());
    try {
        const std::vector<ComponentType>& types = SerializationConfigManager::GetSerializationTypes();
        // The lookup further down asks only for configured types, so a component of another type
        // would be dropped without notice; this pass refuses it first.
        for (const auto& component : object.components()) {
            const engine::Component& held = *component;
            const std::type_index type = typeid(held);
            bool known = false;
            for (const ComponentType& t : types) known = known || t.type == type;
            if (!known)
                throw Exception("component " + TypeName(typeid(held)) +
                                " is not one of the configured serialization types");
        }
        std::vector<std::type_index> present;
        for (const ComponentType& type : types) {
            const ComponentRef found = SerializersManager::Find(object, type);
            // A transform is stored even when its reference holds no component; for the other
            // types a null one means the object lacks it.
            if (!type.isTransform && !found.component) continue;
            present.push_back(type.type);
            element.componentsInfo.push_back(ComponentData::FromComponent(found, type, &root.transform()));
        }
        // Built from the same types as componentsInfo, so each stored record has its bit in the
        // mask.
        element.componentsMaskStr = ComponentsMask(present).ToString();
    } catch (const std::exception& error) {
        // WriteTree recurses outside this try block, so a message gets one path prefix, not one
        // more for each ancestor.
        throw Exception(Describe(element.pathToRootTransform, object) + ": " + error.what());
    }
    return element;
}

PoolableElementData WriteEntity(engine::SceneObject& root, engine::SceneObject& object,
                                const std::string& type) {
    PoolableElementData element;
    element.pathToRootTransform = TransformHelper::GetChildPath(root.transform(), object.transform());
    // Only the path, class name and transform are stored, so children or components here would be
    // lost; the object is refused instead.
    if (object.childCount() > 0 || object.components().size() > 0)
        throw Exception(Describe(element.pathToRootTransform, object) +
                        ": a pooled entity's stand-in carries nothing of its own");
    element.typeName = type;
    element.transformData.Serialize({&object, nullptr});
    return element;
}

void WriteTree(engine::SceneObject& root, engine::SceneObject& object,
               const BlockWriter::PooledEntities& entities, SerializedBlockData& block) {
    if (auto entity = entities.find(&object); entity != entities.end()) {
        block.poolableElementsData.push_back(WriteEntity(root, object, entity->second));
        return;
    }
    block.maskElementsData.push_back(WriteElement(root, object));
    for (int i = 0; i < object.childCount(); ++i) WriteTree(root, *object.GetChild(i), entities, block);
}

}  // namespace

std::shared_ptr<SerializedBlockData> BlockWriter::FromTree(engine::SceneObject& root, const glm::vec4& size) {
    return FromTree(root, size, {});
}

std::shared_ptr<SerializedBlockData> BlockWriter::FromTree(engine::SceneObject& root, const glm::vec4& size,
                                                           const PooledEntities& entities) {
    // WriteTree would otherwise store the root as a pooled entity and return at once, leaving the
    // block without a mask element.
    if (entities.count(&root)) throw Exception("A block's root is a bare object, not a pooled entity");
    auto block = std::make_shared<SerializedBlockData>();
    block->size = size;
    WriteTree(root, root, entities, *block);
    return block;
}

std::string BlockWriter::ToText(const SerializedBlockData& block) {
    return DataAssetText(block);
}

}  // namespace Tavrin::Serialization
