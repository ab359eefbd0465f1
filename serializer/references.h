#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/scene_object.h"
#include "serializer/base_serializer.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {

// An in-block reference key: the stored path, resolved against the block root to the kind of
// object the component's field holds (a component, a transform or an object); an empty path or an
// object without that kind gives none. Capturing stores the referenced object's path below the
// root, or an empty path for none.
template <class S, class C, class T, class B>
ComponentField<S, C> Reference(const char* key, Path S::*stored, T* B::*field) {
    using F = FieldsOf<S, C>;
    auto apply = [stored, field](const S& record, C& live) {
        const std::vector<int>& path = (record.*stored).path;
        live.*field = record.root ? TransformHelper::GetChild<T>(*record.root, path) : nullptr;
    };
    auto capture = [stored, field](S& record, const C& live) {
        (record.*stored).path.clear();
        const T* target = live.*field;
        if (!target || !record.root) return;
        const engine::Transform* transform = nullptr;
        if constexpr (std::is_same_v<T, engine::Transform>)
            transform = target;
        else if constexpr (std::is_same_v<T, engine::SceneObject>)
            transform = &target->transform();
        else
            transform = &target->object().transform();
        (record.*stored).path = TransformHelper::GetChildPath(*record.root, *transform);
    };
    return F::Custom(key, stored, apply, capture);
}

}  // namespace Tavrin::Serialization
