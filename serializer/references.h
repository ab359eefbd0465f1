#pragma once

#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/scene_object.h"
#include "serializer/base_serializer.h"
#include "serializer/transform_helper.h"

namespace Tavrin::Serialization {

// An in-block reference key: the stored path, resolved against the block root to the kind of
// object the component's field holds (a component, a transform or an object); an empty path or an
// object without that kind gives none. Capturing stores the referenced object's path below the
// root, or an empty path for none.
// Logs, once for the record, that `key` of component `component` leads from the block root along
// `path` to an object without the wanted `kind` of component.
void LogMissingTarget(const BaseSerializer& record, std::string_view component, std::string_view key,
                      const std::vector<int>& path, const std::type_info& kind);

template <class S, class C, class T, class B>
ComponentField<S, C> Reference(const char* key, Path S::*stored, T* B::*field) {
    using F = FieldsOf<S, C>;
    auto apply = [key, stored, field](const S& record, C& live) {
        const std::vector<int>& path = (record.*stored).path;
        T* target = record.root ? TransformHelper::GetChild<T>(*record.root, path) : nullptr;
        live.*field = target;
        // The object stays without it, inert where it would use it; the block is told about.
        if (!target && record.root && !path.empty() && !record.missingTargetLogged)
            LogMissingTarget(record, S::kKey, key, path, typeid(T));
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
