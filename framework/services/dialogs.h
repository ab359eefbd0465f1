#pragma once

#include <cstdint>
#include <string>

#include "framework/services/slot.h"

// Native dialogs: the alert box, local notifications with their permission, and the
// privacy-consent dialog. Answers to the dialogs come back as native messages.
namespace Tavrin {

class Alert {
  public:
    struct Slots {
        Slot<void(const std::string& title, const std::string& message)> show;
    };
    static void EnsureInitialized() {}
    static Slots& slots();
    static void Show(const std::string& title, const std::string& message);
};

class Notifications {
  public:
    struct Slots {
        Slot<void()> requestPermissions;
        Slot<void()> cancelPermissions;
        Slot<void()> clearNotifications;
        Slot<void(const std::string& text, std::int64_t time)> createNotification;
        Slot<bool()> isPermissionsGranted;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // The answer arrives as NotificationsPermissionsAccepted or ...Rejected.
    static void RequestPermissions();
    static void CancelPermissions();
    // time: in the unit the native side takes.
    static void CreateNotification(const std::string& text, std::int64_t time);
    static void ClearNotifications();
    static bool IsPermissionsGranted();
};

class Permissions {
  public:
    struct Slots {
        Slot<void()> showPrivacySettings;
        Slot<void()> hidePrivacySettings;
        Slot<bool()> isPrivacySettingsAvailable;
        Slot<bool()> isPrivacySettingsAccepted;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // The answer arrives as PrivacyAccepted or PrivacyRejected.
    static void ShowPrivacySettings();
    static void HidePrivacySettings();
    static bool IsPrivacySettingsAvailable();
    static bool IsPrivacySettingsAccepted();
};

}  // namespace Tavrin
