#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "framework/core/events.h"
#include "framework/services/slot.h"
#include "framework/services/switch.h"

namespace Tavrin {

class Subscriptions;

// The gyroscope switch (default when nothing is stored: Enabled) and the device's rotation rate.
class Gyroscope : public Detail::ReportingFacade<Gyroscope, Events::GyroscopeEnabled,
                                                 Events::GyroscopeDisabled, Events::GyroscopeStateChanged> {
  public:
    static constexpr std::string_view storageKey = "states.gyroscope";

    struct Slots {
        Slot<bool()> isAvailable;  // default: the device gyroscope's enabled flag
    };

    static void EnsureInitialized();
    static Slots& slots();
    // Radians per second; the zero vector while the switch is not Enabled.
    static glm::vec3 GetRotation();
    static bool IsAvailable();

  private:
    static Subscriptions& Handlers();
    // Unsubscribes and sets the switch back; runs when the ResetRegistry wipes the slots.
    static void Reset();
    static void OnApplicationLoaded();
};

}  // namespace Tavrin
