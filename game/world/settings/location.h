#pragma once

#include <memory>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"
#include "game/world/settings/asset_ref.h"

namespace Tavrin::Application::Settings {

class Level;
class LocationLevels;
class LocationSettings;

// A place in the world: its look and music, and the levels played in it.
class Location : public DataAsset {
  public:
    AssetRef<LocationSettings> settings;
    AssetRef<LocationLevels> levels;

    // The location's 0-based position in its pack (the first entry, whatever the pack); fails
    // when there is none.
    virtual int GetIndex() const;
    // The levels in their order; empty when the location names no level list.
    std::vector<std::shared_ptr<Level>> GetLevels() const;

    void SetIndexes(std::vector<int> values) { indexes = std::move(values); }
    const std::vector<int>& GetIndexes() const { return indexes; }

    static const engine::data::FieldTable<Location>& Fields();

  protected:
    std::vector<int> indexes;
};

}  // namespace Tavrin::Application::Settings
