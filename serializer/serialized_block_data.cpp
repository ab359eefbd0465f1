/*
 * Turns stored block data into a form that can be laid out, and reads and writes the component
 * values inside it. SerializedBlockData::Initialize passes preparation down from block to element
 * to component record, then sorts the elements, collects pointers to them and resolves their
 * pools. A component's values live in a record, in JSON text, or in both, and the text is
 * preferred when it is not empty. The block counts as prepared only while the generations noted
 * with the resolved pools still match the managers' current ones.
 */
#include "serializer/serialized_block_data.h"

#include <map>

#include <optional>
#include <utility>

#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"
#include "serializer/components_mask.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {
namespace {

// Used in error messages: {0, 2} becomes "[0, 2]" and an empty path "[]".
std::string PathText(const std::vector<int>& path) {
    std::string text = "[";
    for (std::size_t i = 0; i < path.size(); ++i) text += (i ? ", " : "") + std::to_string(path[i]);
    return text + "]";
}

// Whether b must go before a: both have paths, b's is shorter, or as long with a smaller last entry.
bool GoesBefore(const std::vector<int>& b, const std::vector<int>& a) {
    if (a.empty() || b.empty()) return false;
    if (b.size() != a.size()) return b.size() < a.size();
    // Only the last entries are compared, not the parents, so [1, 1] goes before [0, 2]. What
    // placement relies on still holds: a parent's path is shorter than its child's, so the parent
    // comes first.
    return b.back() < a.back();
}

const std::vector<int>& PathOf(const ElementDataBase& e) {
    return e.pathToRootTransform;
}
const std::vector<int>& PathOf(const ElementDataBase* e) {
    return e->pathToRootTransform;
}

// Parses the text and writes it back; a difference means another spelling of the same mask. Pools
// are looked up by this text, so one mask must have one spelling.
void CheckMask(const MaskElementData& element) {
    const std::string canonical = ComponentsMask(element.componentsMaskStr).ToString();
    if (canonical != element.componentsMaskStr)
        throw Exception("the components mask text is not in canonical form (expected \"" + canonical + "\")");
}

}  // namespace

// For example [1], [0, 0], [0] becomes [1], [0], [0, 0] in the first pass and [0], [1], [0, 0] in
// the second; a third pass finds nothing to swap. An element without a path also acts as a wall,
// as no other element is swapped past it.
template <class E>
void SortElements(std::vector<E>& elements) {
    // Passes of neighbour swaps until none is needed: only strictly ordered neighbours move, so
    // equal keys keep their order and an element without a path stays where it is.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
            if (GoesBefore(PathOf(elements[i + 1]), PathOf(elements[i]))) {
                std::swap(elements[i], elements[i + 1]);
                swapped = true;
            }
        }
    }
}
// The template's body is in this source file, so other files can link only the instantiations
// listed here. A new element type needs its own line.
template void SortElements(std::vector<ElementDataBase*>&);
template void SortElements(std::vector<MaskElementData>&);
template void SortElements(std::vector<PoolableElementData>&);

// Sets the root before Serialize, which needs it to write references as paths. serializedJson
// stays empty, so ValuesText and the codec take the values from the record. The slot stays -1
// until the element is initialized. A type without a registered serializer throws in Create.
ComponentData ComponentData::FromComponent(ComponentRef component, const ComponentType& type,
                                           engine::Transform* root) {
    ComponentData data;
    data.componentName = type.shortName;
    data.fullComponentName = type.fullName;
    std::shared_ptr<BaseSerializer> record = SerializersManager::Create(type.shortName);
    record->root = root;
    record->Serialize(component);
    data.serializer = std::move(record);
    return data;
}

// Non-empty text wins and is returned unchanged; without it the record is written out. With
// neither, the result is an empty string.
std::string ComponentData::ValuesText() const {
    if (!serializedJson.empty() || !serializer) return serializedJson;
    return serializer->WriteJson();
}

// The record has to go, because Initialize parses the text only when there is none and would
// otherwise keep the old values. Copies that share the old record still hold it.
void ComponentData::SetValuesText(std::string json) {
    serializedJson = std::move(json);
    serializer.reset();
}

// The record is attached only after it was parsed, so a parse failure leaves the data without one
// and the next call tries again. Load runs on every call, also for a record that was kept. The
// text is not cleared, so the data is later written back as text.
void ComponentData::Initialize() {
    if (!serializer) {
        const std::optional<ComponentType> type = SerializersManager::FindComponentType(fullComponentName);
        if (!type) throw Exception("No component class is named " + fullComponentName);
        std::shared_ptr<BaseSerializer> record = SerializersManager::Create(type->shortName);
        // Empty text stands for an object with no fields.
        record->ReadJson(serializedJson.empty() ? std::string_view("{}") : std::string_view(serializedJson),
                         componentName);
        serializer = std::move(record);
    }
    serializer->Load();
}

void ComponentData::ThrowNotPrepared() const {
    throw Exception("The component data of " + componentName + " was not prepared");
}

// Checks the mask text first, so a bad mask is reported before any record is parsed. A component
// outside the mask is not an error here; its slot is -1.
void MaskElementData::Initialize() {
    CheckMask(*this);
    const ComponentsMask mask(componentsMaskStr);
    for (ComponentData& component : componentsInfo) {
        try {
            component.Initialize();
        } catch (const std::exception& error) {
            throw Exception("component " + component.componentName + ": " + error.what());
        }
        component.slot = mask.SlotOf(component.componentName);
    }
    // The records of one object mostly repeat its tag and name: only the first that changes them
    // needs to compare them at every lay.
    ObjectTexts texts;
    // Needs a loop of its own after the one above, which makes sure that each component has a
    // record. The order of componentsInfo matters, since texts is passed on from one record to the
    // next.
    for (ComponentData& component : componentsInfo)
        component.objectTextsInPlace = component.serializer->ObjectTextsInPlace(texts);
}

const engine::data::FieldTable<MaskElementData>& MaskElementData::Fields() {
    using S = MaskElementData;
    // The pool is not in the table: it is a pointer resolved anew by each Initialize, not stored
    // data.
    static const engine::data::FieldTable<S> table{{"pathToRootTransform", &S::pathToRootTransform},
                                                   {"componentsMaskStr", &S::componentsMaskStr},
                                                   {"componentsInfo", &S::componentsInfo}};
    return table;
}

// Prepares the records and slots of the entity's inner objects. ResolvePools does not visit these
// inner elements; it sets a pool on the entity itself.
void PoolableElementData::Initialize() {
    for (std::size_t i = 0; i < mainElementsValues.size(); ++i) {
        try {
            mainElementsValues[i].Initialize();
        } catch (const std::exception& error) {
            // Each level adds its own prefix, so a full message reads like "Block b, element [0,
            // 1]: mainElementsValues[2]: component MeshRenderer: ...".
            throw Exception("mainElementsValues[" + std::to_string(i) + "]: " + error.what());
        }
    }
}

const engine::data::FieldTable<PoolableElementData>& PoolableElementData::Fields() {
    using S = PoolableElementData;
    static const engine::data::FieldTable<S> table{{"pathToRootTransform", &S::pathToRootTransform},
                                                   {"transformData", &S::transformData},
                                                   {"typeName", &S::typeName},
                                                   {"isValuesSaved", &S::isValuesSaved},
                                                   {"mainElementsValues", &S::mainElementsValues}};
    return table;
}

const engine::data::FieldTable<CombineInstancesSerialized>& CombineInstancesSerialized::Fields() {
    using S = CombineInstancesSerialized;
    static const engine::data::FieldTable<S> table{{"meshes", &S::meshes}, {"transforms", &S::transforms}};
    return table;
}

// May be called again on the same object: records already parsed are kept, while order, pointers
// and pools are worked out anew. The steps depend on each other, so their order must stay.
void SerializedBlockData::Initialize() {
    staticGeometryChecked = false;  // its meshes and materials may have been loaded anew
    // Prepares one element, naming the block and the element in any failure.
    auto prepare = [&](ElementDataBase& element) {
        if (element.pathToRootTransform.empty())
            throw Exception("Block " + path() + ": an element has no path");
        try {
            element.Initialize();
        } catch (const std::exception& error) {
            throw Exception("Block " + path() + ", element " + PathText(element.pathToRootTransform) + ": " +
                            error.what());
        }
    };
    // Lowered before anything can throw, so a failed run leaves the block unprepared. The pointer
    // list is emptied too, because the sorts below move the elements it points to.
    prepared_.value = false;
    elementsData.clear();
    if (maskElementsData.empty()) throw Exception("Block " + path() + " has no root element");
    for (MaskElementData& element : maskElementsData) prepare(element);
    for (PoolableElementData& element : poolableElementsData) prepare(element);
    // Both vectors must be in their final order before pointers to their elements are taken.
    // Reordering or growing them later would leave elementsData pointing at the wrong or at freed
    // elements.
    SortElements(maskElementsData);
    SortElements(poolableElementsData);
    // After the sort the root is at the front: its path has one entry, and -1 is smaller than any
    // child index from 0 up. A root among the poolable elements is not accepted.
    if (maskElementsData.front().pathToRootTransform != std::vector<int>{-1})
        throw Exception("Block " + path() + " has no root element at path [-1]");
    elementsData.reserve(poolableElementsData.size() + maskElementsData.size());
    for (PoolableElementData& element : poolableElementsData) elementsData.push_back(&element);
    for (MaskElementData& element : maskElementsData) elementsData.push_back(&element);
    // Moves only the pointers. Poolable [1] and [0, 0] with bare [-1], [0] and [2] give [-1], [0],
    // [1], [2], [0, 0]. On equal keys the poolable element stays first, since it was added first.
    SortElements(elementsData);
    ResolvePools();
    prepared_.value = true;
}

// Runs after elementsData is filled, because children are counted over both kinds of element. A
// name or mask without a pool leaves a null pointer and is no failure here.
void SerializedBlockData::ResolvePools() {
    for (MaskElementData& element : maskElementsData)
        element.pool = Managers::MaskedPoolsManager::Find(element.componentsMaskStr);
    // How many children each bare object of the block takes (the root's path is [-1], its
    // children's have one step), so its pool keeps room for them.
    std::map<std::vector<int>, int> children;
    for (const ElementDataBase* element : elementsData) {
        const std::vector<int>& path = element->pathToRootTransform;
        if (path.empty() || path.front() == -1) continue;
        // Dropping the last step gives the parent's path: [0, 2] counts for [0], and [3] counts
        // for the empty path, which stands for the root.
        ++children[std::vector<int>(path.begin(), path.end() - 1)];
    }
    for (MaskElementData& element : maskElementsData) {
        const std::vector<int>& path = element.pathToRootTransform;
        if (!element.pool || path.empty()) continue;
        // The root is stored as [-1] but its children were counted under the empty path, so its
        // key is translated. With elements [0], [1], [2] and [0, 0], the root's pool is asked to
        // keep room for 3 children and the pool of [0] for 1.
        const auto found = children.find(path.front() == -1 ? std::vector<int>{} : path);
        if (found != children.end()) element.pool->ReserveChildren(found->second);
    }
    for (PoolableElementData& element : poolableElementsData) {
        const Templates::ComponentTypes::Entry* entry = Templates::ComponentTypes::Find(element.typeName);
        element.pool = entry ? Managers::PoolsManager::Find(entry->type) : nullptr;
        // The groups belong to a particular pool, so they are looked up only when one was found.
        element.groups =
            element.pool ? &Managers::ComponentControllersManager::GetEntityGroups(*element.pool) : nullptr;
    }
    // Marks which generations the pointers above belong to; isPrepared compares against this.
    preparedFor_ = CurrentPoolGenerations();
}

// The values fill PoolGenerations by position, so their order must follow its members: masked,
// controllers, entities.
SerializedBlockData::PoolGenerations SerializedBlockData::CurrentPoolGenerations() {
    return {Managers::MaskedPoolsManager::generation(), Managers::ComponentControllersManager::generation(),
            Managers::PoolsManager::generation()};
}

// A change in one generation is enough: noted as {1, 4, 2} and now {1, 5, 2}, the block is no
// longer prepared, though its flag is still set. Initialize then has to run again before the pools
// are used.
bool SerializedBlockData::isPrepared() const {
    return prepared_.value && preparedFor_ == CurrentPoolGenerations();
}

const engine::data::FieldTable<SerializedBlockData>& SerializedBlockData::Fields() {
    using S = SerializedBlockData;
    static const engine::data::FieldTable<S> table{{"size", &S::size},
                                                   {"maskElementsData", &S::maskElementsData},
                                                   {"poolableElementsData", &S::poolableElementsData},
                                                   {"combinedStaticMaterials", &S::combinedStaticMaterials},
                                                   {"meshesToCombine", &S::meshesToCombine},
                                                   {"combineInfos", &S::combineInfos}};
    return table;
}

}  // namespace Tavrin::Serialization

namespace engine::data {

using Tavrin::Serialization::ComponentData;

void Codec<ComponentData>::Read(const Node& node, ComponentData& out, ReadContext& context) {
    if (node.kind() != Node::Kind::Map) context.Fail("expected an object");
    auto text = [&](std::string_view key, std::string& into) {
        node.VisitMember(key, [&](const Node& value) {
            context.PushKey(key);
            Codec<std::string>::Read(value, into, context);
            context.Pop();
        });
    };
    text("componentName", out.componentName);
    // Must be read before "values" below, which finds the record's class by this name, whatever
    // the order of the keys in the file.
    text("fullComponentName", out.fullComponentName);
    text("serializedJson", out.serializedJson);
    // Values written as an object are read through the record itself and kept as its JSON text.
    node.VisitMember("values", [&](const Node& value) {
        context.PushKey("values");
        const auto type = Tavrin::Serialization::SerializersManager::FindComponentType(out.fullComponentName);
        if (!type) context.Fail("no component class is named \"" + out.fullComponentName + "\"");
        std::unique_ptr<Tavrin::Serialization::BaseSerializer> record;
        try {
            record = Tavrin::Serialization::SerializersManager::Create(type->shortName);
        } catch (const std::exception& error) {
            context.Fail(error.what());
        }
        record->Read(value, context);
        // Attached only after the whole object was read into it.
        out.serializer = std::move(record);
        out.serializedJson.clear();  // the object wins over a text beside it
        context.Pop();
    });
}

// A record parsed from text still has that text beside it, so it is written in the text form; the
// object form is for data that has only a record.
void Codec<ComponentData>::Write(const ComponentData& value, Writer& writer) {
    writer.BeginMap();
    writer.Key("componentName");
    writer.String(value.componentName);
    writer.Key("fullComponentName");
    writer.String(value.fullComponentName);
    // Values kept as text go out as text; a record goes out as an object through its own table,
    // the form people read. Both read back the same.
    if (value.serializedJson.empty() && value.serializer) {
        writer.Key("values");
        value.serializer->Write(writer);
    } else {
        // Also reached with neither text nor record: an empty text is written, which Initialize
        // later takes as an object without fields.
        writer.Key("serializedJson");
        writer.String(value.serializedJson);
    }
    writer.EndMap();
}

}  // namespace engine::data
