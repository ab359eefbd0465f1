/*
 * Connects the service framework to the game's settings, the secret keys and the engine.
 * WireServices installs the settings source and the picture hooks at once, but leaves the
 * connections to a load phase after the first scene. That phase reads the keys from a file in the
 * data folder, lets environment variables replace them, and passes them with the connection
 * settings to the store, publisher and web API bindings.
 */
#include "app/service_wiring.h"

#include <spdlog/spdlog.h>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "bindings/android/android_bindings.h"
#include "bindings/publisher/publisher_bindings.h"
#include "bindings/webapi/api.h"
#include "engine/assets/asset_store.h"
#include "engine/core/load_phases.h"
#include "engine/data/data.h"
#include "engine/device/device.h"
#include "engine/native/desktop_bridge.h"
#include "engine/prefs/regular_file.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "framework/core/converter.h"
#include "framework/entities/canvas.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/publisher.h"
#include "framework/services/service_settings.h"
#include "framework/services/share.h"

namespace app {
namespace {

constexpr const char* kSecretsFile = "service.secrets.yaml";
// Three keys fit in far less; a larger file is not one a person wrote.
constexpr std::size_t kMaxSecretsBytes = 64 * 1024;

// The shape of the secrets file. The table ties each YAML key to its member, so a new key needs a
// member and a row here as well as a place in ServiceSecrets.
struct SecretsRecord {
    std::string apiToken;
    std::string tenjinKey;
    std::string applovinKey;
    static const engine::data::FieldTable<SecretsRecord>& Fields() {
        static const engine::data::FieldTable<SecretsRecord> table{
            {"apiToken", &SecretsRecord::apiToken},
            {"tenjinKey", &SecretsRecord::tenjinKey},
            {"applovinKey", &SecretsRecord::applovinKey}};
        return table;
    }
};

// An unset or empty variable keeps the value from the file, so a key cannot be blanked out this
// way.
void OverrideFromEnvironment(std::string& value, const char* name) {
    if (const char* set = std::getenv(name); set != nullptr && *set != '\0') value = set;
}

}  // namespace

// A key comes from the environment if set there, else from the file, else it is empty: "a" in the
// file and "b" in the variable give "b". Trouble with the file is logged and does not stop the
// start.
ServiceSecrets ReadServiceSecrets(const std::filesystem::path& dataFolder) {
    SecretsRecord record;
    const std::filesystem::path file = dataFolder / kSecretsFile;
    std::error_code missing;
    std::string text;
    // symlink_status looks at the link itself, so a link to nothing still goes to the reader below
    // instead of passing for no file. The error code keeps the lookup from throwing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, missing))) {
        // No file is no error: the services go on without keys.
    } else if (std::optional<std::string> problem =
                   engine::prefs::ReadRegularFile(file, kMaxSecretsBytes, text)) {
        spdlog::error("Service secrets: {} is unusable ({}); the services go on without its keys",
                      file.string(), *problem);
    } else {
        try {
            // Reading can fail with some fields already filled, which is why the handler resets
            // the whole record.
            engine::data::ReadYaml(text, record, kSecretsFile);
        } catch (const std::exception&) {
            // The reason may quote the text, and the text is secret.
            record = {};
            spdlog::error("Service secrets: {} is unreadable; the services go on without its keys",
                          file.string());
        }
    }
    // The variables are applied after the file has been dealt with, so they still supply keys when
    // it is missing or broken.
    ServiceSecrets secrets{record.apiToken, record.tenjinKey, record.applovinKey};
    OverrideFromEnvironment(secrets.apiToken, "TAVRIN_API_TOKEN");
    OverrideFromEnvironment(secrets.tenjinKey, "TAVRIN_TENJIN_KEY");
    OverrideFromEnvironment(secrets.applovinKey, "TAVRIN_APPLOVIN_KEY");
    return secrets;
}

void ConfigureConnections(const Tavrin::Settings::Connections& connections, const ServiceSecrets& secrets) {
    Tavrin::Bindings::Internal::Android::SetStoreHost(connections.storeHost);
    // The desktop opens the same store page the phone would.
    engine::native::DesktopJava().settings().storePage = [] {
        return Tavrin::Bindings::Internal::Android::StoreLink();
    };
    Tavrin::Publisher::SetIdentity({connections.twitterId, connections.twitterName, connections.facebookId,
                                    connections.youtubeId, secrets.tenjinKey, secrets.applovinKey});
    // A negative limit becomes 0 before the cast; as an unsigned size, -1 would turn into an
    // enormous limit.
    Tavrin::Api::Api::Configure({.basement = connections.apiBasement,
                                 .token = secrets.apiToken,
                                 .maxResponseBytes = static_cast<std::size_t>(
                                     std::max<std::int64_t>(connections.apiMaxResponseBytes, 0))});
    // Looked up on each call instead of being stored, because there may be no canvas at the time;
    // the answer is then null.
    Tavrin::Bindings::Square::Internal::SetCanvasLookup([]() -> engine::SceneObject* {
        auto* canvas = Tavrin::Managers::CanvasManager::canvas();
        return canvas != nullptr ? &canvas->object() : nullptr;
    });
}

void WireServices() {
    // The settings and the data folder are read when the phase runs, not when it is registered.
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "app.ServiceConnections", [] {
        ConfigureConnections(Tavrin::Managers::SettingsManager::settings().connections,
                             ReadServiceSecrets(engine::device::PersistentDataFolder()));
    });

    // A callback, so the values are taken from the settings at the time of asking. They are passed
    // by position: their order here must match ServiceSettings, and two neighbours of the same
    // type could be swapped without a compile error.
    Tavrin::ServiceSettings::SetSource([] {
        const auto& s = Tavrin::Managers::SettingsManager::settings();
        return Tavrin::ServiceSettings{s.audio.music.isEnableByDefault,
                                       s.audio.sound.isEnableByDefault,
                                       s.vibration.isEnableByDefault,
                                       s.purchases.products,
                                       s.services.leaderboards,
                                       s.data.index,
                                       s.ad.interstitial.fromLevel,
                                       s.ad.interstitial.minimumSeconds,
                                       s.ad.interstitial.secondsAfterRewarded};
    });

    // Taken by reference on purpose, as filling in a copy would leave the converter's own hooks
    // unset.
    auto& hooks = Tavrin::Converter::hooks();
    hooks.readRenderTexture = [](engine::render::RenderTexture& texture) { return texture.ToTexture(); };
    hooks.encodePng = [](const engine::render::Texture& texture) { return texture.pixels().EncodePng(); };
    // Render textures are made at run time, never stored as assets.
    hooks.loadRenderTexture = [](std::string_view) {
        return std::shared_ptr<engine::render::RenderTexture>();
    };
    hooks.loadTexture = [](std::string_view path) {
        return engine::assets::AssetStore::Main().TryLoad<engine::render::Texture>(path);
    };
    // The encoder runs later, when a picture is wanted, and by then the converter's hooks above
    // are in place.
    Tavrin::Share::SetPictureEncoder(
        [](std::string_view path) { return Tavrin::Converter::ConvertTexture2Bitmap(path); });
}

}  // namespace app
