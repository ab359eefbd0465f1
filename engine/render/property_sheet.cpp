/*
 * Turns property names into small integer ids and keeps values in a flat list searched by id. The
 * name table is shared by the whole process, so an id means the same in any sheet. Setters go
 * through Slot, which finds or adds the entry and raises the version; getters go through Find and
 * answer a fallback when the entry is absent or of the wrong kind.
 */
#include "engine/render/property_sheet.h"

#include <string>
#include <unordered_map>

namespace engine::render {
namespace {
// Transparent lookup, so asking for a known name never builds a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct NameTable {
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    // The empty string fills index 0, so the first real name gets id 1 and an id is directly its
    // index in this list.
    std::vector<std::string> names{std::string()};
};
NameTable& Names() {
    // Created at first use, so a lookup made while other static objects are being set up still
    // finds it ready.
    static NameTable table;
    return table;
}
const std::shared_ptr<Texture> kNoTexture;
}  // namespace

int PropertyToId(std::string_view name) {
    NameTable& table = Names();
    auto it = table.ids.find(name);
    if (it != table.ids.end()) return it->second;
    int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

std::string_view PropertyName(int id) {
    const NameTable& table = Names();
    if (id <= 0 || id >= static_cast<int>(table.names.size())) return {};
    return table.names[static_cast<size_t>(id)];
}

PropertyValue& PropertySheet::Slot(int id, PropertyType type) {
    // Raised even if the caller then writes the same value again. The returned reference lasts
    // until the next property is added, as the list may move.
    ++version_;
    for (PropertyValue& v : values_)
        if (v.id == id) {
            v.type = type;
            return v;
        }
    PropertyValue& v = values_.emplace_back();
    v.id = id;
    v.type = type;
    return v;
}

void PropertySheet::SetFloat(int id, float value) {
    Slot(id, PropertyType::Float).vector = glm::vec4(value, 0, 0, 0);
}
void PropertySheet::SetInt(int id, int value) {
    // Stored as a float, so integers are exact up to 16777216 in magnitude.
    Slot(id, PropertyType::Int).vector = glm::vec4(static_cast<float>(value), 0, 0, 0);
}
void PropertySheet::SetVector(int id, const glm::vec4& value) {
    Slot(id, PropertyType::Vector).vector = value;
}
void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Slot(id, PropertyType::Texture).texture = std::move(texture);
}

const PropertyValue* PropertySheet::Find(int id) const {
    for (const PropertyValue& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

float PropertySheet::GetFloat(int id, float fallback) const {
    const PropertyValue* v = Find(id);
    // Numeric kinds can be read as one another: a Vector answers its x here, and GetInt cuts a
    // stored 2.7 to 2.
    return v && v->type != PropertyType::Texture ? v->vector.x : fallback;
}
int PropertySheet::GetInt(int id, int fallback) const {
    const PropertyValue* v = Find(id);
    return v && v->type != PropertyType::Texture ? static_cast<int>(v->vector.x) : fallback;
}
glm::vec4 PropertySheet::GetVector(int id, const glm::vec4& fallback) const {
    const PropertyValue* v = Find(id);
    return v && v->type != PropertyType::Texture ? v->vector : fallback;
}
const std::shared_ptr<Texture>& PropertySheet::GetTexture(int id) const {
    const PropertyValue* v = Find(id);
    // A reference is returned, so the empty answer must be a lasting object and not a temporary.
    return v && v->type == PropertyType::Texture ? v->texture : kNoTexture;
}

}  // namespace engine::render
