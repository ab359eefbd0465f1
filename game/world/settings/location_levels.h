/*
 * Declares the asset that holds a location's levels as references; Location::GetLevels walks them
 * in order and resolves each one.
 */
#pragma once

#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "game/world/settings/asset_ref.h"
#include "game/world/settings/level.h"

namespace Tavrin::Application::Settings {

// The ordered levels of one location.
class LocationLevels : public DataAsset {
  public:
    std::vector<AssetRef<Level>> levels;
    static const engine::data::FieldTable<LocationLevels>& Fields();
};

}  // namespace Tavrin::Application::Settings
