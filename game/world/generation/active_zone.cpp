/*
 * Finds a block's active zone, measures its collider as a box in the block root's frame and checks
 * whether stored block data holds such a zone. Find works on a live tree and its result is what
 * Measure takes as the zone. IsStoredIn answers from component names alone, without building the
 * block.
 */
#include "game/world/generation/active_zone.h"

#include <algorithm>
#include <array>
#include <string>

#include <glm/mat4x4.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/core/exception.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Generation {

namespace {

// Stored data knows components by name, so a collider type missing from this list doesn't count as
// one.
constexpr std::array<std::string_view, 4> kColliderNames{"BoxCollider", "SphereCollider", "CapsuleCollider",
                                                         "MeshCollider"};

// The shape's box in its object's local space.
void LocalBox(const engine::physics::ShapeDesc& shape, glm::vec3& low, glm::vec3& high) {
    using Kind = engine::physics::ShapeDesc::Kind;
    glm::vec3 half(0.f);
    switch (shape.kind) {
        case Kind::Box:
            half = shape.size * 0.5f;
            break;
        case Kind::Sphere:
            half = glm::vec3(shape.radius);
            break;
        case Kind::Capsule:
            half = glm::vec3(shape.radius);
            // The capsule's height includes its round ends, so the half-length never drops below
            // the radius. Radius 0.5 and height 2 give 1 along the axis; height 0.6 still gives
            // 0.5.
            half[shape.direction] = std::max(shape.radius, shape.height * 0.5f);
            break;
        case Kind::Mesh:
            // A mesh takes its box straight from the vertices and returns early, ignoring
            // shape.center. Without vertices it falls through to a zero-size box at the centre.
            if (shape.mesh && !shape.mesh->vertices.empty()) {
                low = high = shape.mesh->vertices.front();
                for (const glm::vec3& v : shape.mesh->vertices) {
                    low = glm::min(low, v);
                    high = glm::max(high, v);
                }
                return;
            }
            break;
    }
    low = shape.center - half;
    high = shape.center + half;
}

}  // namespace

engine::Transform* ActiveZone::Find(engine::Transform& root) {
    auto* marker = root.object().GetComponentInChildren<Serialization::CustomBlockActiveZone>(true);
    return marker ? &marker->object().transform() : nullptr;
}

ZoneBounds ActiveZone::Measure(engine::Transform& root, engine::Transform& zone) {
    const auto* collider = zone.object().GetComponent<engine::physics::Collider>();
    if (!collider) throw Exception(std::string(kNoColliderMessage));
    glm::vec3 localLow(0.f), localHigh(0.f);
    LocalBox(collider->shape(), localLow, localHigh);
    // The eight corners of the box, taken into the root's frame, so rotated or scaled zones work.
    const glm::mat4 toRoot = root.worldToLocal() * zone.localToWorld();
    glm::vec3 low(0.f), high(0.f);
    // Each bit of the index picks low or high on one axis: corner 5 (binary 101) is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? localHigh.x : localLow.x,
                              (corner & 2) ? localHigh.y : localLow.y,
                              (corner & 4) ? localHigh.z : localLow.z);
        const glm::vec3 p = glm::vec3(toRoot * glm::vec4(local, 1.f));
        // The first corner seeds both limits. Starting from the zero vectors would pull the root's
        // origin into the box, turning a z range of 10 to 30 into 0 to 30.
        low = corner == 0 ? p : glm::min(low, p);
        high = corner == 0 ? p : glm::max(high, p);
    }
    // Limits of 10 and 30 on an axis give centre 20 and half-extent 10.
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

bool ActiveZone::IsStoredIn(const Serialization::SerializedBlockData& block) {
    // Marker and collider must sit on the same element, just as Measure looks for the collider on
    // the zone object itself. Their order in the component list doesn't matter.
    return std::any_of(block.maskElementsData.begin(), block.maskElementsData.end(), [](const auto& element) {
        bool marked = false, collider = false;
        for (const auto& component : element.componentsInfo) {
            marked = marked || component.componentName == "CustomBlockActiveZone";
            collider = collider || std::find(kColliderNames.begin(), kColliderNames.end(),
                                             component.componentName) != kColliderNames.end();
        }
        return marked && collider;
    });
}

}  // namespace Tavrin::Application::Generation
