#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/data/data.h"
#include "framework/core/data_asset.h"
#include "serializer/base_serializer.h"
#include "serializer/engine_serializers/transform_serializer.h"
#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {

// The stored values of one component of a block element.
struct ComponentData {
    std::string componentName;      // short class name, the key in the object's component table
    std::string fullComponentName;  // full class name, "engine.render.MeshRenderer"
    std::string serializedJson;     // the record's fields as a JSON object
    // The record parsed from serializedJson by Initialize, assets loaded; rebuilt every time.
    std::shared_ptr<BaseSerializer> serializer;

    // The values of a live component of that class, through its record's Serialize (the authoring
    // side); the record stays attached, so the block writer stores it as a "values" object.
    static ComponentData FromComponent(ComponentRef component, const ComponentType& type);

    // Finds the class, parses the record and loads its assets.
    void Initialize();
    // Writes the prepared record into the live component, with root as the base of its paths.
    void Deserialize(ComponentRef component, engine::Transform& root) const;
};

// One element of a block tree, placed by its path below the block's root.
struct ElementDataBase {
    std::vector<int> pathToRootTransform;

    virtual ~ElementDataBase() = default;
    virtual void Initialize() = 0;
    virtual bool IsPoolable() const = 0;
};

// A bare object that carries exactly the components of its mask.
struct MaskElementData : ElementDataBase {
    std::string componentsMaskStr;  // the mask's text form
    std::vector<ComponentData> componentsInfo;

    void Initialize() override;
    bool IsPoolable() const override { return false; }
    static const engine::data::FieldTable<MaskElementData>& Fields();
};

// An entity taken from the framework pool of its exact class.
struct PoolableElementData : ElementDataBase {
    TransformSerializer transformData;
    std::string typeName;  // full class name of the entity
    bool isValuesSaved = false;
    // Values for every object of the entity's tree, depth-first pre-order, root first.
    std::vector<MaskElementData> mainElementsValues;

    void Initialize() override;
    bool IsPoolable() const override { return true; }
    static const engine::data::FieldTable<PoolableElementData>& Fields();
};

// Static-mesh combination data of the authoring side; assembly does not use it.
struct CombineInstancesSerialized {
    std::vector<std::string> meshes;
    std::vector<std::vector<float>> transforms;  // 4x4 matrices, column-major, 16 floats each

    static const engine::data::FieldTable<CombineInstancesSerialized>& Fields();
};

// A stored block: the bare objects and entities of a small tree with every component's values.
class SerializedBlockData : public DataAsset {
  public:
    static constexpr std::string_view kTypeName = "Tavrin.Serialization.SerializedBlockData";

    glm::vec4 size{0.f};  // z: the block's length along +z
    std::vector<MaskElementData> maskElementsData;
    std::vector<PoolableElementData> poolableElementsData;
    std::vector<std::string> combinedStaticMaterials;
    std::vector<std::string> meshesToCombine;
    std::vector<CombineInstancesSerialized> combineInfos;
    // Every element, poolable ones first, sorted; rebuilt by Initialize.
    std::vector<ElementDataBase*> elementsData;

    // Prepares the block for assembly: parses every component record, loads its assets, checks the
    // masks and sorts the elements. May run again. Fails naming the block and the element at fault.
    void Initialize();
    // Whether Initialize has run.
    bool isPrepared() const { return prepared_; }

    static const engine::data::FieldTable<SerializedBlockData>& Fields();

  private:
    bool prepared_ = false;
};

// Sorts elements by depth, then by their own sibling index, in place and stably; an element
// without a path is never moved.
template <class E>
void SortElements(std::vector<E>& elements);

}  // namespace Tavrin::Serialization

template <>
struct engine::data::Codec<Tavrin::Serialization::ComponentData> {
    static void Read(const Node& node, Tavrin::Serialization::ComponentData& out, ReadContext& context);
    static void Write(const Tavrin::Serialization::ComponentData& value, Writer& writer);
};
