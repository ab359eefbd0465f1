#pragma once

#include "engine/core/scene_object.h"
#include "serializer/base_serializer.h"
#include "serializer/transform_helper.h"

// In-block references, which the records resolve against the block root.
namespace Tavrin::Serialization {

// The component an in-block reference names, null for an empty path.
template <class T>
T* Resolve(const BaseSerializer& record, const Path& reference) {
    if (reference.path.empty() || !record.root) return nullptr;
    return TransformHelper::GetChild<T>(*record.root, reference.path);
}

// The in-block reference to a component or object, empty for none.
template <class T>
Path PathTo(const BaseSerializer& record, const T* target) {
    if (!target || !record.root) return {};
    return {TransformHelper::GetChildPath(*record.root, target->transform())};
}

}  // namespace Tavrin::Serialization
