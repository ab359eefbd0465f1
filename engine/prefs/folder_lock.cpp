/*
 * Takes an exclusive flock on a folder's own descriptor without waiting and hands that descriptor
 * to the returned object, which closes it when destroyed or assigned over. Lost() later compares
 * the inode behind the descriptor with the one the path names now. A descriptor of -1 marks an
 * object that holds nothing.
 */
#include "engine/prefs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine::prefs {

std::optional<FolderLock> FolderLock::Acquire(const std::filesystem::path& folder, std::string& error,
                                              Refusal* refusal) {
    const auto refuse = [&](Refusal why, std::string text) {
        error = std::move(text);
        if (refusal != nullptr) *refusal = why;
        return std::nullopt;
    };
    // Not checked: when the folder cannot be made, the open below fails and its errno gives the
    // reported reason.
    std::error_code created;
    std::filesystem::create_directories(folder, created);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return refuse(Refusal::Unavailable, "cannot open " + folder.string() + ": " + std::strerror(errno));
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, since close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            return refuse(Refusal::HeldByAnotherCopy, "another copy of the game is using " + folder.string());
        return refuse(Refusal::Unavailable, "cannot lock " + folder.string() + ": " + std::strerror(why));
    }
    return FolderLock(fd, folder);
}

std::optional<std::string> FolderLock::Lost() const {
    struct stat held {
    }, now{};
    if (fd_ < 0 || ::fstat(fd_, &held) != 0) return "the lock on " + folder_.string() + " is gone";
    if (::stat(folder_.c_str(), &now) != 0)
        return "the data folder " + folder_.string() + " was removed while the game ran";
    // Inode numbers are unique only within one device, so both must match.
    if (now.st_dev != held.st_dev || now.st_ino != held.st_ino)
        return "the data folder " + folder_.string() + " was replaced while the game ran";
    return std::nullopt;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        // The -1 keeps other's destructor from closing the descriptor now owned here.
        fd_ = std::exchange(other.fd_, -1);
        folder_ = std::move(other.folder_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

}  // namespace engine::prefs
