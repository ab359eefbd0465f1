/*
 * Searches a scene object's component list by address, giving Ref the slot it records and a
 * fallback scan for when that slot no longer matches.
 */
#include "framework/entities/ref.h"

namespace Tavrin::Entities::detail {

// Compares addresses only, so a component already removed is not read.
bool IsAttachedElsewhere(const engine::SceneObject& object, const engine::Component* component) {
    // A component removed before this one moved it down a slot.
    for (const auto& attached : object.components())
        if (attached.get() == component) return true;
    return false;
}

std::uint32_t SlotOf(const engine::SceneObject& object, const engine::Component* component) {
    const auto components = object.components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == component) return static_cast<std::uint32_t>(i);
    ENGINE_ASSERT(false, "component is not on its object");
    return 0;
}

}  // namespace Tavrin::Entities::detail
