#pragma once

#include <memory>
#include <string>

#include "engine/core/scene_object.h"
#include "serializer/base_serializer.h"
#include "serializer/resources_manager.h"
#include "serializer/transform_helper.h"

// Helpers the serializer records share.
namespace Tavrin::Serialization {

// Sets tag and name only where they differ, so re-laying a block with the same names never
// allocates.
inline void SetTagAndName(engine::SceneObject& object, const std::string& tag, const std::string& name) {
    if (!tag.empty() && object.tag() != tag) object.SetTag(tag);
    if (!name.empty() && object.name() != name) object.SetName(name);
}

// The component an in-block reference names, null for an empty path.
template <class T>
T* Resolve(const BaseSerializer& record, const Path& reference) {
    if (reference.path.empty() || !record.root) return nullptr;
    return TransformHelper::GetChild<T>(*record.root, reference.path);
}

// Loads one asset field from its path field.
template <class T>
void LoadInto(std::shared_ptr<T>& field, const std::string& path) {
    field = ResourcesManager::Load<T>(path);
}

}  // namespace Tavrin::Serialization
