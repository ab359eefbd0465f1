/*
 * Holds one replaceable function that supplies the settings; Get calls it anew each time and
 * returns a copy, so later changes at the source show up.
 */
#include "framework/services/service_settings.h"

#include "framework/services/facade_state.h"

namespace Tavrin {
namespace {

std::function<ServiceSettings()>& Source() {
    return Detail::FacadeState<std::function<ServiceSettings()>>::Get("Tavrin.ServiceSettings");
}

}  // namespace

ServiceSettings ServiceSettings::Get() {
    return Source() ? Source()() : ServiceSettings{};
}

void ServiceSettings::SetSource(std::function<ServiceSettings()> source) {
    Source() = std::move(source);
}

}  // namespace Tavrin
