#include "framework/services/service_settings.h"

namespace Tavrin {
namespace {

std::function<ServiceSettings()>& Source() {
    static std::function<ServiceSettings()> source;
    return source;
}

}  // namespace

ServiceSettings ServiceSettings::Get() {
    return Source() ? Source()() : ServiceSettings{};
}

void ServiceSettings::SetSource(std::function<ServiceSettings()> source) {
    Source() = std::move(source);
}

}  // namespace Tavrin
