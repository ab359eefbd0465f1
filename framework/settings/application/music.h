#pragma once

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Settings::Application {

// Base of the game's music settings record ("settings.music"); no behaviour of its own.
class Music : public DataAsset {
  public:
    static const engine::data::FieldTable<Music>& Fields();
};

}  // namespace Tavrin::Settings::Application
