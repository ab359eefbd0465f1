/*
 * Combines an in-memory lock with a stored switch value. Reads pass the lock first, while writes
 * reach storage even when locked, so a value saved under lock starts to count once
 * SetUnlocked(true) is called.
 */
#include "framework/services/develop.h"

#include "framework/core/events.h"

namespace Tavrin {

namespace {

// Held in a function static rather than in FacadeState, so a facade reset leaves the lock as it
// is.
bool& Unlocked() {
    static bool unlocked = false;
    return unlocked;
}

}  // namespace

void Develop::SetUnlocked(bool unlocked) {
    Unlocked() = unlocked;
}

bool Develop::IsUnlocked() {
    return Unlocked();
}

Develop::State Develop::state() {
    if (!IsUnlocked()) return State::Disabled;
    return Detail::ReadStoredState(storageKey, State::Disabled);
}

void Develop::Enable() {
    Detail::SaveStoredState(storageKey, State::Enabled);
    // Raised even while locked: every listener asks IsEnabled() and stays hidden then.
    Events::DevelopEnabled.Call();
}

void Develop::Disable() {
    Detail::SaveStoredState(storageKey, State::Disabled);
    Events::DevelopDisabled.Call();
}

// Stores without raising an event, unlike Enable() and Disable().
void Develop::SetState(State state) {
    Detail::SaveStoredState(storageKey, state);
}

Develop::State Develop::ChangeState(State state) {
    if (state == State::Enabled)
        Enable();
    else if (IsUnlocked())
        Disable();
    // Read back rather than echoed: asking for Enabled while locked stores it but answers
    // Disabled.
    return Develop::state();
}

Develop::State Develop::ToggleState() {
    if (IsEnabled())
        Disable();
    else
        Enable();
    return state();
}

}  // namespace Tavrin
