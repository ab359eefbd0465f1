/*
 * Loads, saves and announces on/off switches kept as integers in the store. Both classes set the
 * value before raising events, so a listener that asks the switch sees the new state. The store
 * can lag behind: during a ReportingSwitch's enabled or disabled event it has not been written
 * yet, while a ToggleSwitch has already saved.
 */
#include "framework/services/switch.h"

#include <spdlog/spdlog.h>

#include "framework/managers/storage_manager.h"

namespace Tavrin::Detail {

using Managers::StorageManager;

SwitchState ReadStoredState(std::string_view key, SwitchState fallback) {
    const int stored = StorageManager::GetInt(key, static_cast<int>(fallback));
    // Enabled is 0 and Disabled is 1, so a stored 0 means on; a stored 7 is logged and gives the
    // fallback.
    if (stored == 0 || stored == 1) return static_cast<SwitchState>(stored);
    spdlog::warn("Stored switch <b>{}</b> holds {}, which is no state; using the default", key, stored);
    return fallback;
}

void SaveStoredState(std::string_view key, SwitchState state) {
    StorageManager::SetInt(key, static_cast<int>(state));
    StorageManager::Save();
}

void ToggleSwitch::Enable() {
    state_ = SwitchState::Enabled;
    SaveState();
    enabled_.Call();
}

void ToggleSwitch::Disable() {
    state_ = SwitchState::Disabled;
    SaveState();
    disabled_.Call();
}

void ToggleSwitch::SaveState() const {
    SaveStoredState(key_, state_);
}

// Raises no event, so listeners are not told of a loaded value.
void ToggleSwitch::Load(SwitchState fallback) {
    state_ = ReadStoredState(key_, fallback);
}

SwitchState ReportingSwitch::ChangeState(SwitchState state) {
    if (state != state_) Apply(state);
    return state_;
}

SwitchState ReportingSwitch::ToggleState() {
    Apply(state_ == SwitchState::Disabled ? SwitchState::Enabled : SwitchState::Disabled);
    return state_;
}

void ReportingSwitch::Apply(SwitchState state) {
    state_ = state;
    (state == SwitchState::Disabled ? disabled_ : enabled_).Call();
    SaveState();
    changed_.Call();
}

void ReportingSwitch::SaveState() const {
    SaveStoredState(key_, state_);
}

void ReportingSwitch::Load(SwitchState fallback) {
    state_ = ReadStoredState(key_, fallback);
}

}  // namespace Tavrin::Detail
