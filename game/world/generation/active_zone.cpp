#include "game/world/generation/active_zone.h"

#include <algorithm>

#include <glm/mat4x4.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/core/exception.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Generation {

namespace {

ActiveZone::Finder& CustomFinder() {
    static ActiveZone::Finder finder;
    return finder;
}

engine::SceneObject* FindByName(engine::SceneObject& object) {
    if (object.name() == ActiveZone::kObjectName) return &object;
    for (int i = 0; i < object.childCount(); ++i)
        if (engine::SceneObject* found = FindByName(*object.GetChild(i))) return found;
    return nullptr;
}

}  // namespace

engine::Transform* ActiveZone::Find(engine::Transform& root) {
    if (CustomFinder()) return CustomFinder()(root);
    engine::SceneObject* found = FindByName(root.object());
    return found ? &found->transform() : nullptr;
}

void ActiveZone::SetFinder(Finder finder) {
    CustomFinder() = std::move(finder);
}

ZoneBounds ActiveZone::Measure(engine::Transform& root, engine::Transform& zone) {
    const auto* box = zone.object().GetComponent<engine::physics::BoxCollider>();
    if (!box) throw Exception(std::string(kNoColliderMessage));
    // The eight corners of the box, taken into the root's frame, so rotated or scaled zones work.
    const glm::mat4 toRoot = root.worldToLocal() * zone.localToWorld();
    const glm::vec3 half = box->size() * 0.5f;
    glm::vec3 low(0.f), high(0.f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        const glm::vec3 p = glm::vec3(toRoot * glm::vec4(box->center() + sign * half, 1.f));
        low = corner == 0 ? p : glm::min(low, p);
        high = corner == 0 ? p : glm::max(high, p);
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

bool ActiveZone::IsStoredIn(const Serialization::SerializedBlockData& block) {
    return std::any_of(block.maskElementsData.begin(), block.maskElementsData.end(), [](const auto& element) {
        bool named = false, collider = false;
        for (const auto& component : element.componentsInfo) {
            if (const auto* t =
                    dynamic_cast<const Serialization::TransformSerializer*>(component.serializer.get()))
                named = named || t->name == kObjectName;
            collider = collider || component.componentName == "BoxCollider";
        }
        return named && collider;
    });
}

}  // namespace Tavrin::Application::Generation
