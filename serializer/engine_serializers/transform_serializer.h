#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "serializer/base_serializer.h"

namespace Tavrin::Serialization {

// An object's local placement, tag, name, own active flag and layer. The one record that also
// serializes, so the authoring side reads live objects through it.
class TransformSerializer : public BaseSerializer {
  public:
    static constexpr const char* kKey = "Transform";

    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
    std::string tag = "Untagged";
    std::string name;
    bool isEnabled = true;
    int layer = 0;

    void Serialize(ComponentRef target) override;
    void Deserialize(ComponentRef target) override;
    // Writes the values into an object directly (entities placed by a block).
    void Apply(engine::SceneObject& object) const;

    void ReadJson(std::string_view json, std::string_view source) override;
    std::string WriteJson(int indent = -1) const override;
    void Read(const engine::data::Node& node, engine::data::ReadContext& context) override;
    void Write(engine::data::Writer& writer) const override;

    static const engine::data::FieldTable<TransformSerializer>& Fields();
};

}  // namespace Tavrin::Serialization
