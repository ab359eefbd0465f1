#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/block_tool/block_description.h"

namespace block_tool {

// Every file the tool makes, by file path below the asset folder ("Data/Blocks/Track/hills.json"),
// with its text.
using ContentFiles = std::map<std::string, std::string>;

// All block content from a description: the shape model, the block materials, the serialization
// configuration and one stored block per described block, each written through the game's own
// serializers from a live tree.
class BlockContent {
  public:
    static constexpr std::string_view kBlockFolder = "Data/Blocks";
    static constexpr std::string_view kConfigFile = "Settings/config.serialization.json";
    // Pools hold each mask's largest count in one block this many times over: the blocks alive at
    // once at most (400 units ahead and 100 behind over the shortest block).
    static constexpr int kLiveBlocks = 12;

    // The component types masks may hold, in bit order. The order is part of every stored mask: add
    // new types at the end, never reorder.
    static const std::vector<std::string>& SerializationTypes();
    // The folders whose every file comes from the tool; anything else there is stale.
    static const std::vector<std::string>& OwnedFolders();

    // Generates everything. Files are laid out in `staging` (an empty folder the caller removes),
    // where a headless world loads them to build the blocks; every written block is then prepared
    // once as the game prepares it. Objects go on `layer`. Once per process: the serializer layer
    // keeps the configuration it read.
    static ContentFiles Generate(const BlockDescription& description, const std::filesystem::path& staging,
                                 int layer);
};

}  // namespace block_tool
