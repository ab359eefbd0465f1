/*
 * Formats a failed asset's message and keeps its path and reason readable separately.
 */
#include "engine/assets/asset_error.h"

namespace engine::assets {

// The base is initialised first, so the message is built before both strings are moved away.
AssetError::AssetError(std::string path, std::string reason)
    : std::runtime_error("asset \"" + path + "\": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

}  // namespace engine::assets
