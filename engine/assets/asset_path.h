#pragma once

#include <string>
#include <string_view>

namespace engine::assets {

// A resource path split at its last '%': "Models/track%Ramp" names the sub-asset "Ramp" inside the
// container "Models/track". Paths are relative to the asset folder, '/'-separated, without extension.
struct AssetPath {
    std::string container;  // resource path of the file
    std::string subAsset;   // empty when the path names the whole file

    // Checks and splits a path; throws AssetError for empty, absolute, "..", "." or empty segments,
    // backslashes, or an empty side of '%'.
    static AssetPath Parse(std::string_view text);
    // Checks a folder path for listing: "" is the root, one trailing '/' is allowed. Returns it
    // without the trailing '/'.
    static std::string ParseFolder(std::string_view text);

    bool hasSubAsset() const { return !subAsset.empty(); }
    // "container" or "container%subAsset".
    std::string ToString() const;
};

}  // namespace engine::assets
