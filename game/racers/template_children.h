#pragma once

#include <string_view>

#include "engine/core/scene_object.h"

namespace Tavrin::Application::Entities {

// The first object of that name below root (depth first, inactive ones included): how racers and
// their parts find the children their templates name.
inline engine::SceneObject* FindChildByName(engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::SceneObject* found = FindChildByName(*child, name)) return found;
    }
    return nullptr;
}

// A component of the named child; null when there is no such child or it lacks one.
template <class T>
T* FindChildComponent(engine::SceneObject& root, std::string_view name) {
    engine::SceneObject* child = FindChildByName(root, name);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

}  // namespace Tavrin::Application::Entities
