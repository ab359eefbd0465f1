/*
 * Loads the ad switch once the application has loaded and changes it on request.
 */
#include "framework/services/ad.h"

#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"

namespace Tavrin {

namespace {
// Nothing but its handlers; the switch is the facade's own.
struct Facade {};
using Manager = StaticManager<Facade>;
}  // namespace

Subscriptions& Ad::Handlers() {
    static Subscriptions handlers("Tavrin.Ad",
                                  {Subscriptions::On(Events::ApplicationLoaded, &Ad::OnApplicationLoaded)});
    return handlers;
}

void Ad::EnsureInitialized() {
    static constexpr Manager::Definition kManager{.handlers = &Handlers,
                                                  .reset = [](Facade&) { ResetSwitch(); }};
    Manager::Start(kManager);
}

void Ad::OnApplicationLoaded() {
    Switch().Load(State::Enabled);
}

// Every requested state but Disabled goes through Enable(), and asking for the current state calls
// neither. The answer is read back from the switch, not taken from the argument.
Ad::State Ad::ChangeState(State state) {
    if (state != Ad::state()) state == State::Disabled ? Disable() : Enable();
    return Ad::state();
}

// Anything but Disabled counts as on and so toggles to Disabled.
Ad::State Ad::ToggleState() {
    return ChangeState(state() == State::Disabled ? State::Enabled : State::Disabled);
}

}  // namespace Tavrin
