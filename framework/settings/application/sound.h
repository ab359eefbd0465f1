#pragma once

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Settings::Application {

// Base of the game's sound settings record ("settings.sound"); no behaviour of its own.
class Sound : public DataAsset {
  public:
    static const engine::data::FieldTable<Sound>& Fields();
};

}  // namespace Tavrin::Settings::Application
