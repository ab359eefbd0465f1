#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace engine::prefs {

// An exclusive hold on a data folder for the life of the object, so two copies of the game never
// write one save over the other. It is an flock on the folder itself: a file in it could be
// deleted from under the holder and let a second copy in, the folder cannot while it holds the
// save. The system drops the lock when the process ends, however it ends, so a crash never leaves
// the folder locked.
class FolderLock {
  public:
    // Why Acquire took no lock.
    enum class Refusal {
        HeldByAnotherCopy,  // another copy of the game plays on this folder
        Unavailable,        // the folder cannot be made, opened or locked (error says why)
    };

    // Takes the lock on folder (created when missing) without waiting. On failure returns nullopt
    // and sets error and, when given, refusal.
    static std::optional<FolderLock> Acquire(const std::filesystem::path& folder, std::string& error,
                                             Refusal* refusal = nullptr);

    // Whether the folder at the path the lock was taken on is still the locked one; when it was
    // removed or replaced (moved away, made again) returns why not, and saves there are no longer
    // this copy's to make.
    std::optional<std::string> Lost() const;
    const std::filesystem::path& folder() const { return folder_; }

    FolderLock(FolderLock&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), folder_(std::move(other.folder_)) {}
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    FolderLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
    int fd_ = -1;
    std::filesystem::path folder_;
};

}  // namespace engine::prefs
