#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/block_tool/block_content.h"

namespace block_tool {

// Brings an asset folder in line with generated content, or tells how far off it is.
class ContentSync {
  public:
    struct Report {
        std::vector<std::string> changed;  // missing, or with other text
        std::vector<std::string> stale;    // in an owned folder but not generated
        int unchanged = 0;
        bool upToDate() const { return changed.empty() && stale.empty(); }
    };

    // Compares without touching anything. Files are paths below `assets`; `owned` folders (below
    // `assets`) are searched for stale files.
    static Report Compare(const ContentFiles& files, const std::filesystem::path& assets,
                          const std::vector<std::string>& owned);
    // Writes one file, making its folders; written beside and renamed over, so an interrupted run
    // never leaves half a file.
    static void WriteFile(const std::filesystem::path& path, const std::string& text);
    // Writes the changed files and removes the stale ones.
    static void Apply(const ContentFiles& files, const Report& report, const std::filesystem::path& assets);
};

}  // namespace block_tool
