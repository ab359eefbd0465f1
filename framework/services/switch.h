#pragma once

#include <string_view>

#include "framework/core/event.h"

namespace Tavrin {

// The two values of an on/off switch, as stored under "states.<name>".
enum class SwitchState { Enabled = 0, Disabled = 1 };

namespace Detail {

// The value stored under key; fallback when nothing is stored or the stored integer is neither 0
// nor 1 (a damaged save never yields a state outside the enumeration).
SwitchState ReadStoredState(std::string_view key, SwitchState fallback);
// Writes the value's integer under key and saves the store at once.
void SaveStoredState(std::string_view key, SwitchState state);

// A switch whose Enable and Disable save and raise their events (ad, sound).
class ToggleSwitch {
  public:
    ToggleSwitch(std::string_view key, Event<>& enabled, Event<>& disabled)
        : key_(key), enabled_(enabled), disabled_(disabled) {}

    SwitchState state() const { return state_; }
    void Enable();
    void Disable();
    // Sets the value only: no save, no event.
    void SetState(SwitchState state) { state_ = state; }
    void SaveState() const;
    // Reads the stored value (fallback when none) without saving.
    void Load(SwitchState fallback);

  private:
    std::string_view key_;
    Event<>& enabled_;
    Event<>& disabled_;
    SwitchState state_ = SwitchState::Enabled;
};

// A switch that raises enabled or disabled, saves, then raises its changed event (vibration,
// gyroscope).
class ReportingSwitch {
  public:
    ReportingSwitch(std::string_view key, Event<>& enabled, Event<>& disabled, Event<>& changed)
        : key_(key), enabled_(enabled), disabled_(disabled), changed_(changed) {}

    SwitchState state() const { return state_; }
    // Only a real change raises and saves.
    SwitchState ChangeState(SwitchState state);
    // Always raises and saves.
    SwitchState ToggleState();
    void SaveState() const;
    void Load(SwitchState fallback);
    // Sets the value without saving or raising (the forced off of an unavailable service).
    void Force(SwitchState state) { state_ = state; }

  private:
    void Apply(SwitchState state);

    std::string_view key_;
    Event<>& enabled_;
    Event<>& disabled_;
    Event<>& changed_;
    SwitchState state_ = SwitchState::Enabled;
};

// The public face of a ToggleSwitch for facade F (F::storageKey, F::EnsureInitialized()).
template <class F, Event<>& Enabled, Event<>& Disabled>
class ToggleFacade {
  public:
    using State = SwitchState;

    // Enabled until ApplicationLoaded reads the stored value.
    static State state() { return Switch().state(); }
    static bool IsEnabled() { return state() == State::Enabled; }
    // Set, save, raise the enabled / disabled event.
    static void Enable() { Switch().Enable(); }
    static void Disable() { Switch().Disable(); }
    // Sets the value only: no save, no event.
    static void SetState(State state) { Switch().SetState(state); }
    static void SaveState() { Switch().SaveState(); }

  protected:
    // The switch, behind the facade's first-use guard.
    static ToggleSwitch& Switch() {
        F::EnsureInitialized();
        return Instance();
    }
    // Back to Enabled, as before the first use; for the facade's reset, so without the guard.
    static void ResetSwitch() { Instance().SetState(State::Enabled); }

  private:
    static ToggleSwitch& Instance() {
        static ToggleSwitch instance(F::storageKey, Enabled, Disabled);
        return instance;
    }
};

// The public face of a ReportingSwitch for facade F.
template <class F, Event<>& Enabled, Event<>& Disabled, Event<>& Changed>
class ReportingFacade {
  public:
    using State = SwitchState;

    // Enabled until ApplicationLoaded reads the stored value.
    static State state() { return Switch().state(); }
    static bool IsEnabled() { return state() == State::Enabled; }
    // A real change raises the enabled / disabled event, saves, raises the changed event.
    static State ChangeState(State state) { return Switch().ChangeState(state); }
    // Always raises and saves.
    static State ToggleState() { return Switch().ToggleState(); }
    static void SaveState() { Switch().SaveState(); }

  protected:
    static ReportingSwitch& Switch() {
        F::EnsureInitialized();
        return Instance();
    }
    // Back to Enabled, as before the first use; for the facade's reset, so without the guard.
    static void ResetSwitch() { Instance().Force(State::Enabled); }

  private:
    static ReportingSwitch& Instance() {
        static ReportingSwitch instance(F::storageKey, Enabled, Disabled, Changed);
        return instance;
    }
};

}  // namespace Detail
}  // namespace Tavrin
