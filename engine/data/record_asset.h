#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/data/data.h"

namespace engine::data {

// Makes records of type T loadable from the asset store as data assets: .json files read as JSON,
// .yaml/.yml as YAML, through T's field table. A bad file fails with an AssetError naming the
// resource path and the key at fault.
template <Codable T>
void RegisterRecordAsset(assets::AssetStore& store, std::string typeName) {
    store.RegisterLoader<T>(std::move(typeName), {"json", "yaml", "yml"},
                            [](const assets::AssetSource& source) {
                                auto record = std::make_shared<T>();
                                if (source.extension() == "json")
                                    ReadJson(source.ReadText(), *record);
                                else
                                    ReadYaml(source.ReadText(), *record);
                                return record;
                            });
}

}  // namespace engine::data
