/*
 * Answers identity questions from three sources: the service settings for the application id, the
 * device for package and version, and bindable slots for the store link and build. Nothing is
 * cached here, so each call asks its source again.
 */
#include "framework/services/internal.h"

#include "engine/device/device.h"
#include "framework/services/facade_state.h"
#include "framework/services/service_settings.h"

namespace Tavrin {

Internal::Slots& Internal::slots() {
    return Detail::FacadeState<Slots>::Get("Tavrin.Internal");
}

std::string Internal::GetApplicationID() {
    return ServiceSettings::Get().applicationId;
}

std::string Internal::GetPackageName() {
    return engine::device::PackageId();
}

std::string Internal::GetVersion() {
    return engine::device::Version();
}

Internal::Text Internal::GetStoreLink() {
    return slots().getStoreLink();
}

Internal::Text Internal::GetBuild() {
    return slots().getBuild();
}

}  // namespace Tavrin
