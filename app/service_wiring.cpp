#include "app/service_wiring.h"

#include "engine/assets/asset_store.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "framework/core/converter.h"
#include "framework/managers/settings_manager.h"
#include "framework/services/service_settings.h"
#include "framework/services/share.h"

namespace app {

void WireServices() {
    Tavrin::ServiceSettings::SetSource([] {
        const auto& s = Tavrin::Managers::SettingsManager::settings();
        return Tavrin::ServiceSettings{s.audio.music.isEnableByDefault, s.audio.sound.isEnableByDefault,
                                       s.vibration.isEnableByDefault,   s.purchases.products,
                                       s.services.leaderboards,         s.data.index};
    });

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
    Tavrin::Share::SetPictureEncoder(
        [](std::string_view path) { return Tavrin::Converter::ConvertTexture2Bitmap(path); });
}

}  // namespace app
