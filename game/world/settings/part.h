#pragma once

#include <string>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Application::Settings {

// A run of track: the stored blocks it is laid from, in order, by resource path
// ("Data/Blocks/..."); the block data is read from them when the track is built.
class Part : public DataAsset {
  public:
    const std::vector<std::string>& GetBlocksData() const { return data; }
    void SetBlocksData(std::vector<std::string> blocks) { data = std::move(blocks); }

    static const engine::data::FieldTable<Part>& Fields();

  protected:
    std::vector<std::string> data;
};

}  // namespace Tavrin::Application::Settings
