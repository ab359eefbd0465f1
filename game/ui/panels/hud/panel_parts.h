#pragma once

#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "framework/core/exception.h"

namespace Tavrin::Application::Panels {

// The component T on the child at `path` below `owner`'s object; a template without it fails
// naming the object and the path, so a broken template is found when the panel wakes.
template <class T>
T& FindPart(const engine::SceneObject& owner, std::string_view path) {
    engine::SceneObject* child = owner.FindChild(path);
    T* part = child ? child->template GetComponent<T>() : nullptr;
    if (!part)
        throw Tavrin::Exception("Template <b>" + owner.name() + "</b> has no part <b>" + std::string(path) +
                                "</b> of the kind it needs.");
    return *part;
}

}  // namespace Tavrin::Application::Panels
