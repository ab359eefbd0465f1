#pragma once

#include <filesystem>

namespace block_tool {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when
// this goes out of scope.
class StagingFolder {
  public:
    StagingFolder();
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace block_tool
