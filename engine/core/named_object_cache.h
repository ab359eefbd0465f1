#pragma once

#include <string>
#include <string_view>

#include "engine/core/hierarchy_stamp.h"
#include "engine/core/object_id.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// SceneObject::Find for one name, asked of the current world again only once its hierarchy has
// changed: a walk over every object, for whoever asks every frame.
class NamedObjectCache {
  public:
    explicit NamedObjectCache(std::string_view name) : name_(name) {}

    SceneObject* Get() {
        World& world = World::Current();
        if (stamp_.Renew(world)) {
            const SceneObject* found = SceneObject::Find(name_);
            found_ = found ? found->id() : ObjectId{};
        }
        return world.Resolve(found_);
    }

  private:
    std::string name_;
    ObjectId found_;
    HierarchyStamp stamp_;
};

}  // namespace engine
