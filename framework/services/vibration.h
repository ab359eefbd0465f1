#pragma once

#include <string_view>

#include "framework/core/events.h"
#include "framework/services/slot.h"
#include "framework/services/switch.h"

namespace Tavrin {

class Subscriptions;

// Haptics: a switch (default when nothing is stored: vibration.isEnableByDefault), forced off and
// unsaved while vibration is not available, and the vibrate slot.
class Vibration : public Detail::ReportingFacade<Vibration, Events::VibrationEnabled,
                                                 Events::VibrationDisabled, Events::VibrationStateChanged> {
  public:
    enum class Style { Light = 0, Medium = 1, Heavy = 2 };
    static constexpr std::string_view storageKey = "states.vibration";

    struct Slots {
        Slot<void(Style)> vibrate;
        Slot<bool()> isAvailable;  // default: answers false
    };

    static void EnsureInitialized();
    static Slots& slots();
    // Calls the vibrate slot while the switch is on.
    static void Vibrate(Style style);
    static bool IsAvailable();

  private:
    static Subscriptions& Handlers();
    // Unsubscribes and sets the switch back; runs when the ResetRegistry wipes the slots.
    static void Reset();
    static void OnApplicationLoaded();
};

}  // namespace Tavrin
