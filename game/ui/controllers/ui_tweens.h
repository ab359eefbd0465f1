#pragma once

#include <string_view>

#include "engine/core/scene_object.h"
#include "framework/entities/node.h"

namespace Tavrin::Application::Controllers {

// The entity on the named child of `owner` (a "/" path), or null when the child or its entity is
// missing.
template <class T = Tavrin::Entities::Node>
T* ChildEntity(Tavrin::Entities::Node& owner, std::string_view path) {
    engine::SceneObject* child = owner.object().FindChild(path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

// Invisible and scaled to nothing now; at `at` seconds it jumps to fade and scale 0.8 and reaches
// 1 over `time` with an elastic settle.
void PopIn(Tavrin::Entities::Node& node, float at, float time);

}  // namespace Tavrin::Application::Controllers
