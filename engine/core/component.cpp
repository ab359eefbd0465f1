#include "engine/core/component.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || destroyed_ || !object_->activeInHierarchy()) return;
    if (enabled && !live_)
        object_->world().Enable(*this);
    else if (!enabled && live_)
        object_->world().Disable(*this);
}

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
