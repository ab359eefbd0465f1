// A remote-parameter payload (JSON) raised as the game raises it, over the shipped application
// settings. Whatever the payload, the settings must still pass their own range check afterwards.
#include "engine/data/data.h"
#include "framework/core/events.h"
#include "game/world/settings/application.h"
#include "game_support.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RegisterGame();
    static const std::string shipped =
        engine::assets::AssetStore::Main().Text("Settings/settings.application");
    Tavrin::Application::Settings::Application settings;
    engine::data::ReadJson(shipped, settings, "Settings/settings.application");
    settings.OnEnable();  // checks the shipped values and subscribes to the remote parameters
    Tavrin::Events::RemoteParametersReceived.Call(std::string(fuzz::Text(data, size)));
    try {
        settings.OnEnable();
    } catch (const engine::data::DataError&) {
        std::abort();  // a payload left a value outside its range
    }
    return 0;
}
