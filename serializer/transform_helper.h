#pragma once

#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/scene_object.h"

namespace Tavrin::Serialization {

// In-block paths: sibling indices from a block's root down to an object, [-1] for the root.
class TransformHelper {
  public:
    // The object a path names below root; null for an empty path. An index past the children is
    // an out-of-range error naming the path.
    static engine::SceneObject* GetChildObject(engine::Transform& root, std::span<const int> path);
    // The object (T = engine::SceneObject), its transform (T = engine::Transform) or its component
    // of type T; null when the path is empty or the object has no such component.
    template <class T>
    static T* GetChild(engine::Transform& root, std::span<const int> path) {
        engine::SceneObject* object = GetChildObject(root, path);
        if (!object) return nullptr;
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return object;
        else if constexpr (std::is_same_v<T, engine::Transform>)
            return &object->transform();
        else
            return object->GetComponent<T>();
    }
    // Makes child the last child of the object that the path without its last entry names, without
    // keeping its world position; nothing for [-1]. The element order makes the last entry true.
    // Inline: every element of a block is placed so at every lay, nearly all right below the root.
    static void RestoreHierarchy(engine::Transform& root, engine::Transform& child,
                                 std::span<const int> path) {
        if (path.empty() || path.front() == -1) return;
        engine::SceneObject* parent = path.size() == 1 ? &root.object() : ParentOf(root, path);
        child.object().SetParent(parent, false);
    }
    // The path of child below root ([-1] for the root itself), outermost index first.
    static std::vector<int> GetChildPath(const engine::Transform& root, const engine::Transform& child);

  private:
    // The object the path without its last entry names below root.
    static engine::SceneObject* ParentOf(engine::Transform& root, std::span<const int> path);
};

}  // namespace Tavrin::Serialization
