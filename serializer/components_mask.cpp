/*
 * Maps component types to bit positions and converts the resulting bit sets to and from text. The
 * positions come from a table built on first use from the configured type list and shared by all
 * masks until Reset. Add, Remove and IsContaining go through that table, while GetContainedTypes
 * and SlotOf walk the list itself, whose order defines the bits. A mask therefore has meaning only
 * under the configuration it was made with.
 */
#include "serializer/components_mask.h"

#include <map>

#include "framework/core/static_manager.h"
#include "serializer/serialization_config_manager.h"

namespace Tavrin::Serialization {
namespace {

struct Table {
    std::map<std::type_index, int> typeIndexes;
    int bytesInMask = 0;
};

using Manager = StaticManager<Table, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Serialization.ComponentsMask"};

// The table is completed in a local variable and only then handed to the manager, so the exception
// for too many types leaves the manager unstarted and the next call tries again.
const Table& GetTable() {
    if (Manager::started()) return Manager::state();
    const std::vector<ComponentType>& types = SerializationConfigManager::GetSerializationTypes();
    Table table;
    for (std::size_t i = 0; i < types.size(); ++i)
        table.typeIndexes.emplace(types[i].type, static_cast<int>(i));
    // Rounds up: 8 types need 1 byte, 9 types need (9 + 7) / 8 = 2.
    table.bytesInMask = static_cast<int>((types.size() + 7) / 8);
    if (table.bytesInMask > ComponentsMask::kMaxBytes)
        throw Exception("Too many serialization types for a components mask");
    Manager::Start(kManager, [&](Table& slot) { slot = std::move(table); });
    return Manager::state();
}

std::string TypeName(std::type_index type) {
    for (const ComponentType& t : SerializationConfigManager::GetSerializationTypes())
        if (t.type == type) return t.fullName;
    return type.name();
}

}  // namespace

// Builds the table early, so a configuration too large for mask_ fails here and not at the first
// Add.
ComponentsMask::ComponentsMask() {
    GetTable();
}

ComponentsMask::ComponentsMask(std::string_view text) {
    const int bytes = GetTable().bytesInMask;
    int k = 0;
    for (std::size_t i = 0; i < text.size() && k < bytes; ++k) {
        // Decode one UTF-8 character; only its low 8 bits matter.
        unsigned c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Keeps the payload bits of the lead byte. For bytes C4 85, extra is 1 and C4 & 1F gives
        // 4; the loop makes (4 << 6) | 5 = 0x105, whose low byte 5 sets bits 0 and 2.
        if (extra) code = c & (0x3Fu >> extra);
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        mask_[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(code & 0xFFu);
    }
}

ComponentsMask::ComponentsMask(const std::vector<std::type_index>& types) : ComponentsMask() {
    for (std::type_index type : types) Add(type);
}

int ComponentsMask::IndexOf(std::type_index type) {
    const Table& table = GetTable();
    auto it = table.typeIndexes.find(type);
    if (it == table.typeIndexes.end())
        throw Exception("Type " + TypeName(type) + " is not initialized in components mask!");
    return it->second;
}

void ComponentsMask::Add(std::type_index type) {
    const int i = IndexOf(type);
    // Index 10 lands in byte 1 as bit 2, value 0x04.
    mask_[static_cast<std::size_t>(i / kBitsInByte)] |= static_cast<std::uint8_t>(1u << (i % kBitsInByte));
}

void ComponentsMask::Remove(std::type_index type) {
    const int i = IndexOf(type);
    mask_[static_cast<std::size_t>(i / kBitsInByte)] &= static_cast<std::uint8_t>(~(1u << (i % kBitsInByte)));
}

bool ComponentsMask::IsContaining(std::type_index type) const {
    // An unconfigured type throws here; it does not count as merely absent.
    const int i = IndexOf(type);
    if (i / kBitsInByte >= GetTable().bytesInMask) return false;
    return (mask_[static_cast<std::size_t>(i / kBitsInByte)] >> (i % kBitsInByte)) & 1u;
}

std::vector<const ComponentType*> ComponentsMask::GetContainedTypes() const {
    const std::vector<ComponentType>& types = SerializationConfigManager::GetSerializationTypes();
    std::vector<const ComponentType*> contained;
    // Bits beyond the last configured type, which a text can set, are passed over.
    for (std::size_t i = 0; i < types.size(); ++i)
        if ((mask_[i / kBitsInByte] >> (i % kBitsInByte)) & 1u) contained.push_back(&types[i]);
    return contained;
}

int ComponentsMask::SlotOf(std::string_view shortName) const {
    const std::vector<ComponentType>& types = SerializationConfigManager::GetSerializationTypes();
    int slot = 0;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Absent types do not advance the slot: with bits 0 and 2 set, the type at index 2 gets
        // slot 1.
        if (!((mask_[i / kBitsInByte] >> (i % kBitsInByte)) & 1u)) continue;
        if (types[i].shortName == shortName) return slot;
        ++slot;
    }
    return -1;
}

std::string ComponentsMask::ToString() const {
    int last = GetTable().bytesInMask - 1;
    while (last >= 0 && mask_[static_cast<std::size_t>(last)] == 0) --last;
    std::string text;
    for (int k = 0; k <= last; ++k) {
        // The code lies in 256 to 511, so two UTF-8 bytes are enough for any mask byte, zero
        // included. Byte 5 gives 0x105, written as C4 85, which the text constructor turns back
        // into 5.
        const unsigned code = kByteToCharConvertionOffset + mask_[static_cast<std::size_t>(k)];
        text += static_cast<char>(0xC0u | (code >> 6));
        text += static_cast<char>(0x80u | (code & 0x3Fu));
    }
    return text;
}

int ComponentsMask::BytesInMask() {
    return GetTable().bytesInMask;
}

// The next use builds the table anew; existing masks keep their raw bits, which then follow the
// new order.
void ComponentsMask::Reset() {
    Manager::Reset();
}

}  // namespace Tavrin::Serialization
