#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::prefs {

// An exclusive hold on a data folder for the life of the object, so two copies of the game never
// write one save over the other. It is an flock on a lock file in the folder: the system drops it
// when the process ends, however it ends, so a crash never leaves the folder locked.
class FolderLock {
  public:
    static constexpr std::string_view kFileName = "tavrin-racer.lock";

    // Takes the lock on folder (created when missing) without waiting. On failure returns nullopt
    // and sets error: held by another copy, or why the lock file cannot be opened.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, std::string& error);

    FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine::prefs
