#pragma once

#include <string>
#include <string_view>

#include "engine/core/hierarchy_stamp.h"
#include "engine/core/object_id.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// SceneObject::FindChild for one path, walked again only once the hierarchy has changed or the
// root is another: the walk compares names along every sibling list it passes, for whoever asks
// every frame.
class ChildPathCache {
  public:
    explicit ChildPathCache(std::string_view path) : path_(path) {}

    const std::string& path() const { return path_; }

    SceneObject* Get(const SceneObject& root) {
        World& world = World::Current();
        if (stamp_.Renew(world) || root.id() != root_) {
            const SceneObject* found = root.FindChild(path_);
            found_ = found ? found->id() : ObjectId{};
            root_ = root.id();
        }
        return world.Resolve(found_);
    }

  private:
    std::string path_;
    ObjectId root_;
    ObjectId found_;
    HierarchyStamp stamp_;
};

}  // namespace engine
