#pragma once

#include <stdexcept>
#include <string>

namespace engine::assets {

// A missing, unreadable or malformed asset, or a path the store refuses. The message carries both
// the resource path and the reason: `asset "Settings/settings": no asset at this path`.
class AssetError : public std::runtime_error {
  public:
    AssetError(std::string path, std::string reason);

    // The resource path as the caller wrote it (sub-asset part included).
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

}  // namespace engine::assets
