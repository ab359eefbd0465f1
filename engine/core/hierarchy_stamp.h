#pragma once

#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

// The world and the count of hierarchy changes a lookup was last answered against: an answer kept
// from a walk holds until either moves.
class HierarchyStamp {
  public:
    // True, and stamped with now, when the world or its hierarchy changed since the last stamp.
    bool Renew(const World& world) {
        const std::uint64_t changes = SceneObject::hierarchyChanges();
        if (world.serial() == worldSerial_ && changes == changes_) return false;
        worldSerial_ = world.serial();
        changes_ = changes;
        return true;
    }

  private:
    std::uint64_t worldSerial_ = 0;  // no world has serial 0
    std::uint64_t changes_ = 0;
};

}  // namespace engine
