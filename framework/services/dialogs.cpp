/*
 * Forwards dialog, notification and privacy calls to slots that a platform binding fills. Each
 * class fetches its slots from FacadeState on every call, so a binding made later, or a reset,
 * takes effect at the next call. No default handlers are appended here, and nothing is cached or
 * raised as an event.
 */
#include "framework/services/dialogs.h"

#include "framework/services/facade_state.h"

namespace Tavrin {

// FacadeState is a template over the state type, and the nested Slots of the three classes are
// distinct types, so their states stay separate.
Alert::Slots& Alert::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Alert");
}

void Alert::Show(const std::string& title, const std::string& message) {
    slots().show(title, message);
}

Notifications::Slots& Notifications::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Notifications");
}

void Notifications::RequestPermissions() {
    slots().requestPermissions();
}

void Notifications::CancelPermissions() {
    slots().cancelPermissions();
}

void Notifications::CreateNotification(const std::string& text, std::int64_t time) {
    slots().createNotification(text, time);
}

void Notifications::ClearNotifications() {
    slots().clearNotifications();
}

bool Notifications::IsPermissionsGranted() {
    return slots().isPermissionsGranted();
}

Permissions::Slots& Permissions::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Permissions");
}

void Permissions::ShowPrivacySettings() {
    slots().showPrivacySettings();
}

void Permissions::HidePrivacySettings() {
    slots().hidePrivacySettings();
}

bool Permissions::IsPrivacySettingsAvailable() {
    return slots().isPrivacySettingsAvailable();
}

bool Permissions::IsPrivacySettingsAccepted() {
    return slots().isPrivacySettingsAccepted();
}

}  // namespace Tavrin
