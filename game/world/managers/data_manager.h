#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Serialization {
class SerializedBlockData;
}

namespace Tavrin::Application::Managers {

// The prepared blocks of the race being built: the current level's blocks in order and the
// location's finish blocks, loaded on every reset and prepared where they are not prepared yet.
class DataManager {
  public:
    using BlockPtr = std::shared_ptr<Serialization::SerializedBlockData>;

    static constexpr std::string_view finishBlocksDataPath = "Data/Blocks/Jetpack/";

    // Subscribes the preparation to the framework Reset, once.
    static void EnsureInitialized();

    // Loads the current level's blocks and the current location's finish blocks (in the order the
    // store lists them). Fails naming the folder when the location has no finish block.
    static void LoadData();
    // The same from these block paths and this finish folder.
    static void LoadData(const std::vector<std::string>& levelBlocks, std::string_view finishFolder);
    // Prepares every level block, then every finish block, each unless it is prepared for the
    // current pools already (a block edited since is prepared by whoever edited it). A level block
    // must carry an active zone; fails naming the block otherwise.
    static void InitData();
    // Loads and prepares these blocks as LoadData and InitData would, keeping nothing: a content
    // error then shows at start-up instead of in the reset after a win. Fails like they do.
    static void CheckBlocks(const std::vector<std::string>& levelBlocks, std::string_view finishFolder);

    static const std::vector<BlockPtr>& levelBlocksData();
    static const std::vector<BlockPtr>& finishBlocksData();
    // The finish block at index, cycling over the list; fails when the list is empty.
    static const Serialization::SerializedBlockData& GetJetpackBlock(int index);

    // Replaces both lists, unprepared, as LoadData would.
    static void SetBlocksData(std::vector<BlockPtr> level, std::vector<BlockPtr> finish);
    // Forgets the blocks and unsubscribes: the reset the ResetRegistry runs, here for this manager
    // alone (the generation benchmark's runs).
    static void Reset();
};

}  // namespace Tavrin::Application::Managers
