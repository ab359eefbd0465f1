/*
 * Reads a regular file of limited size whole into the caller's string, or returns the reason it
 * could not, checking type and size on the open descriptor so that the file examined is the one
 * read.
 */
#include "engine/prefs/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::prefs {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& text) {
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::string("it cannot be opened: ") + std::strerror(errno);
    struct stat info {};
    std::optional<std::string> problem;
    if (::fstat(fd, &info) != 0) {
        problem = std::string("it cannot be examined: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        problem = "it is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // The size seen by fstat caps the read: bytes appended later are left out, and an empty
        // file skips the loop and succeeds.
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t got = ::read(fd, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                problem = std::string("it cannot be read: ") + std::strerror(errno);
                break;
            }
            if (got == 0) break;  // shrank while reading: parse what is there
            done += static_cast<std::size_t>(got);
        }
        // Drops the unfilled tail: with 100 bytes expected and 60 read before the end, text keeps
        // 60.
        text.resize(done);
    }
    ::close(fd);
    return problem;
}

}  // namespace engine::prefs
