#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::prefs {

// Reads path whole into text when it is a regular file of at most maxBytes; otherwise returns why
// not ("it is not a regular file", "it is larger than ... bytes", "it cannot be opened: ..."). A
// FIFO, a device or a link to one in its place neither blocks the caller nor fills memory.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& text);

}  // namespace engine::prefs
