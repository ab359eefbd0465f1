#include "framework/services/vibration.h"

#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

Vibration::Slots& Storage() {
    static Vibration::Slots slots;
    return slots;
}

}  // namespace

void Vibration::EnsureInitialized() {
    static const bool initialized = [] {
        Storage().isAvailable.Append([] { return false; });
        Events::ApplicationLoaded += &Vibration::OnApplicationLoaded;
        return true;
    }();
    (void)initialized;
}

void Vibration::OnApplicationLoaded() {
    Switch().Load(ServiceSettings::Get().vibrationEnabledByDefault ? State::Enabled : State::Disabled);
    if (!IsAvailable()) Switch().Force(State::Disabled);
}

Vibration::Slots& Vibration::slots() {
    EnsureInitialized();
    return Storage();
}

void Vibration::Vibrate(Style style) {
    if (state() == State::Enabled) slots().vibrate(style);
}

bool Vibration::IsAvailable() {
    return slots().isAvailable();
}

}  // namespace Tavrin
