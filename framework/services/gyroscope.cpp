#include "framework/services/gyroscope.h"

#include "engine/device/device.h"

namespace Tavrin {
namespace {

Gyroscope::Slots& Storage() {
    static Gyroscope::Slots slots;
    return slots;
}

}  // namespace

void Gyroscope::EnsureInitialized() {
    static const bool initialized = [] {
        Storage().isAvailable.Append([] { return engine::device::GyroscopeEnabled(); });
        Events::ApplicationLoaded += &Gyroscope::OnApplicationLoaded;
        return true;
    }();
    (void)initialized;
}

void Gyroscope::OnApplicationLoaded() {
    Switch().Load(State::Enabled);
}

Gyroscope::Slots& Gyroscope::slots() {
    EnsureInitialized();
    return Storage();
}

glm::vec3 Gyroscope::GetRotation() {
    if (state() != State::Enabled) return glm::vec3(0.f);
    return engine::device::GyroscopeRotationRate();
}

bool Gyroscope::IsAvailable() {
    return slots().isAvailable();
}

}  // namespace Tavrin
