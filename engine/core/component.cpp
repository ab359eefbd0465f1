/*
 * Passes a component's enabling and routine requests on to its object's world.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (InLife(Life::kEnabled) == enabled) return;
    // The flag is kept even when the object is absent or inactive; the world is told only for an
    // active one.
    SetLife(Life::kEnabled, enabled);
    if (!object_ || InLife(Life::kDestroyed) || !object_->activeInHierarchy()) return;
    if (enabled && !InLife(Life::kLive))
        object_->world().Enable(*this);
    else if (!enabled && InLife(Life::kLive))
        object_->world().Disable(*this);
}

// Unlike SetEnabled, the routine calls need an object already attached.
RoutineId Component::StartRoutine(Routine routine) {
    return object_->world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    object_->world().StopRoutine(id);
}

void Component::StopAllRoutines() {
    object_->world().StopRoutines(*this);
}

}  // namespace engine
