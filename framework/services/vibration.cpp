/*
 * Passes vibration requests to the platform's slot while the switch is on. Once the application
 * has loaded, the stored setting is read and then overruled if the availability query answers
 * false.
 */
#include "framework/services/vibration.h"

#include "framework/core/subscriptions.h"
#include "framework/services/facade_state.h"

#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

constexpr std::string_view kName = "Tavrin.Vibration";

}  // namespace

Subscriptions& Vibration::Handlers() {
    static Subscriptions handlers(
        kName, {Subscriptions::On(Events::ApplicationLoaded, &Vibration::OnApplicationLoaded)});
    return handlers;
}

void Vibration::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    // Runs once per subscription, ahead of the platform's own query. The last answer counts in a
    // slot, so a default appended again later would overrule the platform's.
    Detail::FacadeState<Slots>::Get(kName, &Reset).isAvailable.Append([] { return false; });
    Handlers().Subscribe();
}

void Vibration::Reset() {
    Handlers().Unsubscribe();
    ResetSwitch();
}

void Vibration::OnApplicationLoaded() {
    Switch().Load(ServiceSettings::Get().vibrationEnabledByDefault ? State::Enabled : State::Disabled);
    // Must follow Load, which would otherwise put the stored value back.
    if (!IsAvailable()) Switch().Force(State::Disabled);
}

Vibration::Slots& Vibration::slots() {
    EnsureInitialized();
    return Detail::FacadeState<Slots>::Get(kName, &Reset);
}

void Vibration::Vibrate(Style style) {
    if (state() == State::Enabled) slots().vibrate(style);
}

bool Vibration::IsAvailable() {
    return slots().isAvailable();
}

}  // namespace Tavrin
