/*
 * Turns paths of sibling indices into objects and objects into paths. GetChildObject and ParentOf
 * go down from the root through Walk, while GetChildPath climbs from the child and reverses what
 * it collected.
 */
#include "serializer/transform_helper.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Tavrin::Serialization {
namespace {

engine::SceneObject* Walk(engine::SceneObject* object, std::span<const int> path) {
    for (int index : path) {
        if (index < 0 || index >= object->childCount())
            throw std::out_of_range("Index " + std::to_string(index) + " is out of range below " +
                                    object->name());
        object = object->GetChild(index);
    }
    return object;
}

bool IsRoot(std::span<const int> path) {
    return !path.empty() && path.front() == -1;
}

}  // namespace

engine::SceneObject* TransformHelper::GetChildObject(engine::Transform& root, std::span<const int> path) {
    if (path.empty()) return nullptr;
    // Must come before Walk, which rejects negative indices.
    if (IsRoot(path)) return &root.object();
    return Walk(&root.object(), path);
}

engine::SceneObject* TransformHelper::ParentOf(engine::Transform& root, std::span<const int> path) {
    // The path must not be empty, or size() - 1 would wrap around. A path of one entry leaves
    // nothing to walk and gives the root.
    return Walk(&root.object(), path.first(path.size() - 1));
}

std::vector<int> TransformHelper::GetChildPath(const engine::Transform& root,
                                               const engine::Transform& child) {
    if (&root == &child) return {-1};
    std::vector<int> path;
    // For the third child of the root's first child this collects 2, then 0, which the reversal
    // turns into {0, 2}.
    for (const engine::SceneObject* o = &child.object(); o && o != &root.object(); o = o->parent())
        path.push_back(o->siblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace Tavrin::Serialization
