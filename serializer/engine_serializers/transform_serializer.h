#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "serializer/base_serializer.h"

namespace Tavrin::Serialization {

// An object's local placement, tag, name, own active flag and layer: the values of the object
// itself, which is not a component in our engine.
class TransformSerializer : public SerializerOf<TransformSerializer, engine::SceneObject> {
  public:
    static constexpr const char* kKey = "Transform";
    static constexpr bool kAuthored = true;

    glm::vec3 localPosition{0.f};
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
    std::string tag = "Untagged";
    std::string name;
    bool isEnabled = true;
    int layer = 0;

    // Writes the values into an object directly (entities placed by a block).
    void Apply(engine::SceneObject& object) const { ApplyTo(object, false); }
    // The table's application written out (see SerializerOf::Deserialize).
    void ApplyTo(engine::SceneObject& object, bool textsInPlace) const;

    static const ComponentTable<TransformSerializer, Component>& Table();
};

// Inline, so the record's Deserialize takes it in: applied to every piece at every lay.
inline void TransformSerializer::ApplyTo(engine::SceneObject& object, bool textsInPlace) const {
    engine::Transform& transform = object.transform();
    transform.SetLocalPosition(localPosition);
    transform.SetLocalRotation(localRotation);
    transform.SetLocalScale(localScale);
    if (!textsInPlace) {
        ObjectTag().Set(object, tag);
        ObjectName().Set(object, name);
    }
    object.SetActive(isEnabled);
    object.SetLayer(layer);
}

}  // namespace Tavrin::Serialization
