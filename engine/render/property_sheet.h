#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::render {

class Texture;

// Id of a shader property name ("_BaseColor"); one name always gives the same id. Ids start at 1.
int PropertyToId(std::string_view name);
// The name behind an id; empty for an unknown id.
std::string_view PropertyName(int id);

enum class PropertyType : std::uint8_t { Float, Int, Vector, Texture };

struct PropertyValue {
    int id = 0;
    PropertyType type = PropertyType::Float;
    glm::vec4 vector{0.f};  // Float and Int keep their value in x
    std::shared_ptr<Texture> texture;
};

// Named shader values: what a material holds and what a property block overrides. Setting a
// property that already exists does not allocate.
class PropertySheet {
  public:
    void SetFloat(int id, float value);
    void SetInt(int id, int value);
    void SetVector(int id, const glm::vec4& value);
    void SetTexture(int id, std::shared_ptr<Texture> texture);

    // The stored value of that id, or nullptr.
    const PropertyValue* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    float GetFloat(int id, float fallback = 0.f) const;
    int GetInt(int id, int fallback = 0) const;
    glm::vec4 GetVector(int id, const glm::vec4& fallback = glm::vec4(0.f)) const;
    const std::shared_ptr<Texture>& GetTexture(int id) const;

    std::span<const PropertyValue> values() const { return values_; }
    bool empty() const { return values_.empty(); }
    void Clear() { values_.clear(); }
    // Room for that many properties, so the first writes of a warm frame do not allocate.
    void Reserve(std::size_t count) { values_.reserve(count); }
    // Bumped on every change; draw code compares it to skip re-uploads.
    std::uint32_t version() const { return version_; }

  private:
    PropertyValue& Slot(int id, PropertyType type);
    std::vector<PropertyValue> values_;
    std::uint32_t version_ = 1;
};

// Name-keyed access to a sheet, shared by materials and property blocks.
class NamedProperties {
  public:
    void SetFloat(std::string_view name, float value) { sheet_.SetFloat(PropertyToId(name), value); }
    void SetInt(std::string_view name, int value) { sheet_.SetInt(PropertyToId(name), value); }
    void SetVector(std::string_view name, const glm::vec4& value) {
        sheet_.SetVector(PropertyToId(name), value);
    }
    void SetColor(std::string_view name, const glm::vec4& rgba) { SetVector(name, rgba); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        sheet_.SetTexture(PropertyToId(name), std::move(texture));
    }
    // Unset properties answer 0 (no texture).
    float GetFloat(std::string_view name) const { return sheet_.GetFloat(PropertyToId(name)); }
    int GetInt(std::string_view name) const { return sheet_.GetInt(PropertyToId(name)); }
    glm::vec4 GetVector(std::string_view name) const { return sheet_.GetVector(PropertyToId(name)); }
    glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
    const std::shared_ptr<Texture>& GetTexture(std::string_view name) const {
        return sheet_.GetTexture(PropertyToId(name));
    }
    bool HasProperty(std::string_view name) const { return sheet_.Has(PropertyToId(name)); }

    PropertySheet& sheet() { return sheet_; }
    const PropertySheet& sheet() const { return sheet_; }

  protected:
    PropertySheet sheet_;
};

// Per-renderer overrides drawn over the shared material without copying it.
class MaterialPropertyBlock : public NamedProperties {
  public:
    bool isEmpty() const { return sheet_.empty(); }
    void Clear() { sheet_.Clear(); }
};

}  // namespace engine::render
