#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
#include "framework/core/data_asset.h"
#include "game/layers.h"
#include "game/world/serialization/registration.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializer_fixture.h"
#include "support/reset_game.h"
#include "tools/block_tool/block_content.h"
#include "tools/block_tool/block_description.h"
#include "tools/block_tool/content_sync.h"

// What the record tests share: a description run through the tool into a folder, and a named
// object found anywhere below a laid block.
namespace tavrin::test {

// Writes every file the tool makes of `description` into `folder`; the pools of the
// configuration are only known at the end, so the folder gets the final files.
inline block_tool::ContentFiles WriteStoredBlocks(std::string_view description, const char* fileName,
                                                  const std::filesystem::path& folder, int groundLayer) {
    auto files = block_tool::BlockContent::Generate(
        block_tool::BlockDescription::Parse(description, fileName), folder, groundLayer);
    for (const auto& [file, text] : files) block_tool::ContentSync::WriteFile(folder / file, text);
    return files;
}

inline engine::SceneObject* Below(engine::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (int i = 0; i < root.childCount(); ++i)
        if (engine::SceneObject* found = Below(*root.GetChild(i), name)) return found;
    return nullptr;
}

// The game's managers started afresh over `folder`, as by a race that never saw the tool's run,
// and the stored block `key` (a resource path) loaded from there: null when it is not one.
class StoredBlockWorld {
  public:
    StoredBlockWorld(const std::filesystem::path& folder, const std::string& key)
        : fresh_(), scene_(folder.string()) {
        Tavrin::Serialization::RegisterBlockObjectTypes();
        Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
        data = std::dynamic_pointer_cast<Tavrin::Serialization::SerializedBlockData>(
            Tavrin::DataAssets::Load(key));
    }
    std::shared_ptr<Tavrin::Serialization::SerializedBlockData> data;

  private:
    struct Fresh {
        Fresh() {
            ResetGame();
            Tavrin::Application::NameGameLayers();
        }
    } fresh_;
    SerializerWorld scene_;
};

}  // namespace tavrin::test
