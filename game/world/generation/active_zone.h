#pragma once

#include <functional>
#include <optional>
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

// The active zone of a block: the object whose trigger collider gives the racers' height range and
// the block's end. The block tool names that object "active.zone".
class ActiveZone {
  public:
    static constexpr std::string_view kObjectName = "active.zone";
    static constexpr std::string_view kMissingMessage =
        "All the blocks must contains CustomBlockActiveZone component with a trigger inside.";
    static constexpr std::string_view kNoColliderMessage =
        "Did you forget to add Collider to CustomBlockActiveZone?";

    // The zone object of a live block tree (depth-first, inactive objects included), or null.
    using Finder = std::function<engine::Transform*(engine::Transform& root)>;
    static engine::Transform* Find(engine::Transform& root);
    // Replaces the lookup (the zone marker component takes over when it exists); empty restores
    // the name lookup.
    static void SetFinder(Finder finder);

    // The zone's box in the root's frame; fails when the zone object has no box collider.
    static ZoneBounds Measure(engine::Transform& root, engine::Transform& zone);

    // Whether the stored block has an element named as the zone with a box collider.
    static bool IsStoredIn(const Serialization::SerializedBlockData& block);
};

}  // namespace Tavrin::Application::Generation
