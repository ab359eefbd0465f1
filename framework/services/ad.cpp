#include "framework/services/ad.h"

namespace Tavrin {

void Ad::EnsureInitialized() {
    static const bool initialized = [] {
        Events::ApplicationLoaded += &Ad::OnApplicationLoaded;
        return true;
    }();
    (void)initialized;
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
