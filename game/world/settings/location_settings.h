#pragma once

#include <string>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "framework/services/audio/reference.h"
#include "game/world/settings/asset_ref.h"
#include "game/world/settings/scheme.h"

namespace Tavrin::Application::Settings {

// How a location looks and sounds. Templates, textures and sprites by resource path.
class LocationSettings : public DataAsset {
  public:
    std::string background;  // background object template ("Prefabs/...")
    std::string texture;     // environment texture
    AssetRef<Scheme> scheme;
    std::string icon;                // sprite
    Tavrin::Audio::Reference theme;  // the location's music
    // Sub-folder of "Data/Blocks/Jetpack/" with the location's finish blocks.
    std::string jetpackBlocksFolder;
    static const engine::data::FieldTable<LocationSettings>& Fields();
};

}  // namespace Tavrin::Application::Settings
