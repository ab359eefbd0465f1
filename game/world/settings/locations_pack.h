#pragma once

#include <memory>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "game/world/settings/asset_ref.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location.h"

namespace Tavrin::Application::Settings {

// A level pack: its locations in play order and the tutorial level.
class LocationsPack : public DataAsset {
  public:
    std::vector<AssetRef<Location>> locations;
    AssetRef<Level> tutorial;

    std::shared_ptr<Level> GetTutorialLevel() const { return tutorial.Get(); }
    static const engine::data::FieldTable<LocationsPack>& Fields();
};

}  // namespace Tavrin::Application::Settings
