#pragma once

#include <filesystem>
#include <string>

namespace Tavrin::Settings {
struct Connections;
}

namespace app {

// What the services must not find in the repository: the web API's token and the publisher's
// attribution and mediation keys.
struct ServiceSecrets {
    std::string apiToken;
    std::string tenjinKey;
    std::string applovinKey;
};

// "service.secrets.yaml" in the data folder (keys apiToken, tenjinKey, applovinKey), each value
// replaced by the environment's TAVRIN_API_TOKEN, TAVRIN_TENJIN_KEY or TAVRIN_APPLOVIN_KEY when
// set. A missing file is no error; one that is not a regular file (a FIFO, a device), is over
// 64 KiB or does not parse is logged by name only, never its values, and gives no keys.
ServiceSecrets ReadServiceSecrets(const std::filesystem::path& dataFolder);

// Hands the connections and the secrets to the bindings: the store host, the maker's ids and
// keys, the web API's address and token, and where the promotion view finds the canvas.
void ConfigureConnections(const Tavrin::Settings::Connections& connections, const ServiceSecrets& secrets);

// Hands the services what only the app can see: the settings they read at the moment of use and
// the renderer's texture conversions for picture shares. The connections are configured once the
// first scene has loaded, from the settings and the secrets of the data folder.
void WireServices();

}  // namespace app
