#include "framework/services/develop.h"

#include "framework/core/events.h"

namespace Tavrin {

void Develop::Enable() {
    Detail::SaveStoredState(storageKey, State::Enabled);
    Events::DevelopEnabled.Call();
}

void Develop::Disable() {
    Detail::SaveStoredState(storageKey, State::Disabled);
    Events::DevelopDisabled.Call();
}

void Develop::SetState(State state) {
    Detail::SaveStoredState(storageKey, state);
}

Develop::State Develop::ChangeState(State state) {
    if (state == State::Enabled) Enable();
    return State::Disabled;
}

Develop::State Develop::ToggleState() {
    Enable();
    return State::Disabled;
}

}  // namespace Tavrin
