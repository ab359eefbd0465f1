#pragma once

#include <string>
#include <string_view>

#include "engine/assets/asset_store.h"
#include "engine/data/data.h"

namespace Tavrin {

namespace Detail {

// Records as text of one format, through their field tables: keys a record lacks are ignored,
// keys the text lacks keep the record's default. Bad text fails with an engine::data::DataError
// naming the key at fault (and the path, for files).
template <engine::data::Format F>
class TextFormat {
  public:
    template <engine::data::Codable T>
    static std::string Serialize(const T& data) {
        return engine::data::To(F, data);
    }
    template <engine::data::Codable T>
    static T Deserialize(std::string_view data) {
        return engine::data::From<T>(F, data);
    }
    // The text asset at a resource path ("Settings/settings") of the main store; a missing asset
    // fails with an engine::assets::AssetError.
    template <engine::data::Codable T>
    static T DeserializeFile(std::string_view filePath) {
        return engine::data::From<T>(F, engine::assets::AssetStore::Main().Text(filePath), filePath);
    }
};

}  // namespace Detail

// JSON by field name, written indented by two spaces.
using Json = Detail::TextFormat<engine::data::Format::Json>;

}  // namespace Tavrin
