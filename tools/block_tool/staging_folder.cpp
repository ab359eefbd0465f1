/*
 * Makes a uniquely named folder when constructed and deletes it with its contents when destroyed.
 */
#include "tools/block_tool/staging_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace block_tool {

StagingFolder::StagingFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-blocks-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a staging folder like " + pattern);
    // mkdtemp has overwritten the X's in place, so pattern now names the real folder.
    path_ = pattern;
}

StagingFolder::~StagingFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace block_tool
