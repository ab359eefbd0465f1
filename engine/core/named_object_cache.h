#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
        const std::uint64_t changes = SceneObject::hierarchyChanges();
        if (world.serial() != worldSerial_ || changes != changes_) {
            const SceneObject* found = SceneObject::Find(name_);
            found_ = found ? found->id() : ObjectId{};
            worldSerial_ = world.serial();
            changes_ = changes;
        }
        return world.Resolve(found_);
    }

  private:
    std::string name_;
    ObjectId found_;
    std::uint64_t worldSerial_ = 0;  // no world has serial 0
    std::uint64_t changes_ = 0;
};

}  // namespace engine
