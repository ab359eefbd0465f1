#include "serializer/engine_serializers/transform_serializer.h"

#include "serializer/engine_serializers/apply.h"

namespace Tavrin::Serialization {

const engine::data::FieldTable<TransformSerializer>& TransformSerializer::Fields() {
    using S = TransformSerializer;
    static const engine::data::FieldTable<S> table{{"localPosition", &S::localPosition},
                                                   {"localRotation", &S::localRotation},
                                                   {"localScale", &S::localScale},
                                                   {"tag", &S::tag},
                                                   {"name", &S::name},
                                                   {"isEnabled", &S::isEnabled},
                                                   {"layer", &S::layer}};
    return table;
}

void TransformSerializer::Serialize(ComponentRef target) {
    const engine::SceneObject& object = *target.object;
    localPosition = object.transform().localPosition();
    localRotation = object.transform().localRotation();
    localScale = object.transform().localScale();
    tag = object.tag();
    name = object.name();
    isEnabled = object.activeSelf();
    layer = object.layer();
}

void TransformSerializer::Deserialize(ComponentRef target) {
    if (!target.object || target.component) throw InvalidCast("Specified cast is not valid: Transform");
    Apply(*target.object);
}

void TransformSerializer::Apply(engine::SceneObject& object) const {
    engine::Transform& t = object.transform();
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
    SetTagAndName(object, tag, name);
    object.SetActive(isEnabled);
    object.SetLayer(layer);
}

void TransformSerializer::ReadJson(std::string_view json, std::string_view source) {
    engine::data::ReadJson(json, *this, source);
}
std::string TransformSerializer::WriteJson(int indent) const {
    return engine::data::ToJson(*this, indent);
}
void TransformSerializer::Read(const engine::data::Node& node, engine::data::ReadContext& context) {
    engine::data::Codec<TransformSerializer>::Read(node, *this, context);
}
void TransformSerializer::Write(engine::data::Writer& writer) const {
    engine::data::Codec<TransformSerializer>::Write(*this, writer);
}

}  // namespace Tavrin::Serialization
