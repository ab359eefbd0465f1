#pragma once

#include <string_view>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}
namespace Tavrin::Serialization {
class SerializedBlockData;
}

namespace Tavrin::Application::Generation {

// An axis-aligned box: centre and half-extents.
struct ZoneBounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

// The active zone of a block: the object carrying the CustomBlockActiveZone marker, whose trigger
// collider gives the racers' height range and the block's end.
class ActiveZone {
  public:
    static constexpr std::string_view kMissingMessage =
        "All the blocks must contains CustomBlockActiveZone component with a trigger inside.";
    static constexpr std::string_view kNoColliderMessage =
        "Did you forget to add Collider to CustomBlockActiveZone?";

    // The first marked object of a live block tree (depth-first, inactive objects included), or null.
    static engine::Transform* Find(engine::Transform& root);

    // The zone collider's box in the root's frame; fails when the zone object has no collider.
    static ZoneBounds Measure(engine::Transform& root, engine::Transform& zone);

    // Whether the stored block has an element with the marker and a collider.
    static bool IsStoredIn(const Serialization::SerializedBlockData& block);
};

}  // namespace Tavrin::Application::Generation
