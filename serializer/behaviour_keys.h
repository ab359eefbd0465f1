#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "serializer/engine_serializers/component_fields.h"

namespace Tavrin::Serialization {

// The keys every record of a behaviour component stores first; useGUILayout is stored and inert.
struct BehaviourKeys {
    bool useGUILayout = true;
    bool enabled = true;
    std::string tag = "Untagged";
    std::string name;
};

// The entries of those keys for record S of component class C, in stored order.
template <class S, class C>
std::vector<ComponentField<S, C>> BehaviourEntries() {
    using F = FieldsOf<S, C>;
    using K = BehaviourKeys;
    return {
        F::Inert("useGUILayout", &K::useGUILayout),
        F::Bound("enabled", &K::enabled, Sets(&engine::Component::enabled, &engine::Component::SetEnabled)),
        F::Bound("tag", &K::tag, ObjectTag()), F::Bound("name", &K::name, ObjectName())};
}

}  // namespace Tavrin::Serialization
