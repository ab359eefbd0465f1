#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/scene_object.h"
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

}  // namespace tavrin::test
