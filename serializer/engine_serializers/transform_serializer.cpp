/*
 * Ties each stored key of the record to a getter and setter on the object, so one list serves both
 * reading and writing. Placement values go through the object's transform, while tag, name, active
 * flag and layer go to the object itself. ApplyTo in the header writes the same fields directly,
 * so a field added here has to be added there too.
 */
#include "serializer/engine_serializers/transform_serializer.h"

namespace Tavrin::Serialization {

const ComponentTable<TransformSerializer, engine::SceneObject>& TransformSerializer::Table() {
    using S = TransformSerializer;
    using engine::SceneObject;
    using F = FieldsOf<S, SceneObject>;
    // Built on the first call and shared afterwards; the lambdas capture nothing and receive the
    // object as an argument.
    static const ComponentTable<S, SceneObject> table{
        F::Bound("localPosition", &S::localPosition,
                 Via([](const SceneObject& o) { return o.transform().localPosition(); },
                     [](SceneObject& o, const glm::vec3& p) { o.transform().SetLocalPosition(p); })),
        F::Bound("localRotation", &S::localRotation,
                 Via([](const SceneObject& o) { return o.transform().localRotation(); },
                     [](SceneObject& o, const glm::quat& q) { o.transform().SetLocalRotation(q); })),
        F::Bound("localScale", &S::localScale,
                 Via([](const SceneObject& o) { return o.transform().localScale(); },
                     [](SceneObject& o, const glm::vec3& s) { o.transform().SetLocalScale(s); })),
        F::Bound("tag", &S::tag, ObjectTag()),
        F::Bound("name", &S::name, ObjectName()),
        F::Bound("isEnabled", &S::isEnabled, Sets(&SceneObject::activeSelf, &SceneObject::SetActive)),
        F::Bound("layer", &S::layer, Sets(&SceneObject::layer, &SceneObject::SetLayer))};
    return table;
}

}  // namespace Tavrin::Serialization
