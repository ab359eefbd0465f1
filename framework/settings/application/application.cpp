/*
 * Writes remotely received parameters over the settings record and keeps a failed overwrite from
 * reaching the event that delivered it.
 */
#include "framework/settings/application/application.h"

#include <spdlog/spdlog.h>

#include "engine/data/data_error.h"
#include "framework/core/events.h"

namespace Tavrin::Settings::Application {

void Application::OnEnable() {
    DataAsset::OnEnable();
    if (!remote_.empty()) return;
    remote_.Connect(Events::RemoteParametersReceived, Bind<&Application::OnRemoteParametersReceived>(this));
}

const engine::data::FieldTable<Application>& Application::Fields() {
    // The base adds no fields of its own, so its table stays empty.
    static const engine::data::FieldTable<Application> table{};
    return table;
}

void Application::ApplyRemoteParameters(const std::string& parameters) {
    Overwrite(engine::data::Format::Json, parameters, "remote parameters");
}

void Application::OnRemoteParametersReceived(const std::string& parameters) {
    try {
        // A virtual call, so an override in a game record also runs inside this try.
        ApplyRemoteParameters(parameters);
    } catch (const std::exception& error) {
        spdlog::error("Remote parameters left {} unchanged: {}", name(), error.what());
    }
}

}  // namespace Tavrin::Settings::Application
