#pragma once

#include <string>

#include "engine/data/data.h"

namespace Tavrin::Serialization {

// The file text of a data asset: its class name under "type", then its fields through its own
// table, JSON indented by `indent` spaces and ending in a newline. What DataAssets::Load reads back.
template <class T>
std::string DataAssetText(const T& asset, int indent = 2) {
    return engine::data::WriteJson(
               [&](engine::data::Writer& writer) {
                   writer.BeginMap();
                   writer.Key("type");
                   writer.String(T::kTypeName);
                   for (const auto& field : T::Fields().fields()) {
                       writer.Key(field.name());
                       field.Write(asset, writer);
                   }
                   writer.EndMap();
               },
               indent) +
           "\n";
}

}  // namespace Tavrin::Serialization
