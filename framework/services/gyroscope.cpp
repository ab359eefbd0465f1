/*
 * Loads the stored gyroscope switch when the application has loaded and lets rotation through
 * while it is Enabled. Initialization appends the default availability query and subscribes; a
 * reset undoes the subscription, so the next use sets both up again.
 */
#include "framework/services/gyroscope.h"

#include "framework/core/subscriptions.h"
#include "framework/services/facade_state.h"

#include "engine/device/device.h"

namespace Tavrin {
namespace {

constexpr std::string_view kName = "Tavrin.Gyroscope";

}  // namespace

Subscriptions& Gyroscope::Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::ApplicationLoaded, &Gyroscope::OnApplicationLoaded)});
    return handlers;
}

void Gyroscope::EnsureInitialized() {
    // The subscription doubles as the initialized flag; without this check each call would append
    // another query.
    if (Handlers().subscribed()) return;
    // Goes to FacadeState directly: slots() calls back into this method, which would recurse
    // without end before the subscription is made.
    Detail::FacadeState<Slots>::Get(kName, &Reset).isAvailable.Append([] {
        return engine::device::GyroscopeEnabled();
    });
    Handlers().Subscribe();
}

void Gyroscope::Reset() {
    Handlers().Unsubscribe();
    ResetSwitch();
}

void Gyroscope::OnApplicationLoaded() {
    Switch().Load(State::Enabled);
}

Gyroscope::Slots& Gyroscope::slots() {
    EnsureInitialized();
    return Detail::FacadeState<Slots>::Get(kName, &Reset);
}

glm::vec3 Gyroscope::GetRotation() {
    if (state() != State::Enabled) return glm::vec3(0.f);
    return engine::device::GyroscopeRotationRate();
}

bool Gyroscope::IsAvailable() {
    return slots().isAvailable();
}

}  // namespace Tavrin
