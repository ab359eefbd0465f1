#include "framework/services/ad.h"

#include "framework/core/reset_registry.h"
#include "framework/core/subscriptions.h"

namespace Tavrin {

Subscriptions& Ad::Handlers() {
    static Subscriptions handlers("Tavrin.Ad",
                                  {Subscriptions::On(Events::ApplicationLoaded, &Ad::OnApplicationLoaded)});
    return handlers;
}

void Ad::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    ResetRegistry::Register("Tavrin.Ad", &Ad::Reset);
    Handlers().Subscribe();
}

void Ad::Reset() {
    Handlers().Unsubscribe();
    ResetSwitch();
}

void Ad::OnApplicationLoaded() {
    Switch().Load(State::Enabled);
}

Ad::State Ad::ChangeState(State state) {
    if (state != Ad::state()) state == State::Disabled ? Disable() : Enable();
    return Ad::state();
}

Ad::State Ad::ToggleState() {
    return ChangeState(state() == State::Disabled ? State::Enabled : State::Disabled);
}

}  // namespace Tavrin
