#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/data/data.h"
#include "framework/core/data_asset.h"
#include "serializer/base_serializer.h"
#include "serializer/engine_serializers/transform_serializer.h"
#include "serializer/serializers_manager.h"

namespace Tavrin {
class Pool;
}
namespace Tavrin::Managers {
class EntityGroups;
class MaskedPool;
}  // namespace Tavrin::Managers

namespace Tavrin::Serialization {

struct BlockStaticGeometry;

// The stored values of one component of a block element.
struct ComponentData {
    std::string componentName;      // short class name, the key in the object's component table
    std::string fullComponentName;  // full class name, "engine.render.MeshRenderer"
    // The record's fields as JSON object text, for blocks stored in that form (written back the
    // same way); empty when the values were read as a "values" object.
    std::string serializedJson;
    // The record: read with the file from "values", else parsed from serializedJson by the first
    // Initialize; parsed once and kept. Copies of the data share it.
    std::shared_ptr<BaseSerializer> serializer;
    // Resolved by Initialize: the component's slot in the table of an object of its element's mask
    // (ComponentsMask::SlotOf); -1 when the mask has no such component.
    int slot = -1;
    // Resolved by the element's Initialize: an earlier record of the same object already gives it
    // this record's tag and name.
    bool objectTextsInPlace = false;

    // The values of a live component of that class, through its record's Serialize (the authoring
    // side); the record stays attached, so the block writer stores it as a "values" object. In-block
    // references are stored as paths below root.
    static ComponentData FromComponent(ComponentRef component, const ComponentType& type,
                                       engine::Transform* root = nullptr);

    // The record's fields as JSON object text, whichever form holds them.
    std::string ValuesText() const;
    // Stores the values in the text form; the next Initialize parses them.
    void SetValuesText(std::string json);

    // Parses the record from its text unless it has one already, and loads its assets.
    void Initialize();
    // Writes the prepared record into the live component, with root as the base of its paths.
    // Inline: a lay applies every record of every piece.
    void Deserialize(ComponentRef component, engine::Transform& root) const {
        if (!serializer) ThrowNotPrepared();
        serializer->root = &root;
        // Only for this call: the record may be applied elsewhere without the earlier ones.
        struct TextsInPlace {
            BaseSerializer& record;
            ~TextsInPlace() { record.objectTextsInPlace = false; }
        } const inPlace{*serializer};
        serializer->objectTextsInPlace = objectTextsInPlace;
        serializer->Deserialize(component);
    }

  private:
    [[noreturn]] void ThrowNotPrepared() const;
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
    // Resolved by the block's Initialize: the bare objects of this mask; null when no pool has it.
    Managers::MaskedPool* pool = nullptr;

    // Prepares every component record and resolves its slot in the mask.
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
    // Resolved by Initialize: the pool of typeName's class and the component tables of its
    // elements; null when no class or no pool answers to the name.
    Pool* pool = nullptr;
    Managers::EntityGroups* groups = nullptr;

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
    // The merged static geometry, checked by the first lay after Initialize (kept when the block
    // merges as before) and shared by every lay.
    mutable std::shared_ptr<const BlockStaticGeometry> staticGeometry;
    mutable bool staticGeometryChecked = false;

    // Prepares the block for assembly: parses every component record not parsed yet, loads its
    // assets, checks the masks, sorts the elements and resolves each element's pool and each
    // component's slot. May run again. Fails naming the block and the element at fault.
    void Initialize();
    // Whether Initialize has run on this object (a copy is not prepared) since the pools it
    // resolved were last reset.
    bool isPrepared() const;

    static const engine::data::FieldTable<SerializedBlockData>& Fields();

  private:
    // The generations of the pool managers, so resolved pools are not used once reset.
    struct PoolGenerations {
        std::uint32_t masked = 0;
        std::uint32_t controllers = 0;
        std::uint32_t entities = 0;
        bool operator==(const PoolGenerations&) const = default;
    };
    static PoolGenerations CurrentPoolGenerations();
    void ResolvePools();

    // Not carried over to a copy: the copy's elementsData still points into the original's
    // elements until the copy itself is prepared.
    struct PreparedFlag {
        bool value = false;
        PreparedFlag() = default;
        PreparedFlag(const PreparedFlag&) {}
        PreparedFlag& operator=(const PreparedFlag&) {
            value = false;
            return *this;
        }
    };
    PreparedFlag prepared_;
    PoolGenerations preparedFor_;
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
