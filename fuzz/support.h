#pragma once

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_store.h"

// What every fuzz target shares: quiet logs, and a scratch asset folder the input is written into
// so that loaders read it the way the game reads its files, through a fresh store.
namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Logging every rejected input would cost more than the parsing itself.
inline void QuietLogs() {
    spdlog::set_level(spdlog::level::off);
}

// A folder of this process, removed at exit.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] { std::filesystem::remove_all(Scratch()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The folder `name` below the scratch folder, emptied.
inline std::filesystem::path EmptyFolder(std::string_view name) {
    const std::filesystem::path folder = Scratch() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
}

// A store over a folder holding the input alone, as `file` ("Fuzz/input.json" gives the resource
// path "Fuzz/input").
inline std::unique_ptr<engine::assets::AssetStore> StoreWith(std::string_view file, const std::uint8_t* data,
                                                             std::size_t size) {
    const std::filesystem::path root = EmptyFolder("assets");
    const std::filesystem::path path = root / file;
    std::filesystem::create_directories(path.parent_path());
    WriteFile(path, data, size);
    return std::make_unique<engine::assets::AssetStore>(root);
}

// Loads the input as the asset at `file` through a fresh store with the loaders `registerLoaders`
// adds; null when the store refuses it with its documented AssetError.
template <class T, class Register>
std::shared_ptr<T> LoadInput(std::string_view file, const std::uint8_t* data, std::size_t size,
                             Register registerLoaders) {
    QuietLogs();
    auto store = StoreWith(file, data, size);
    registerLoaders(*store);
    const std::string path(file.substr(0, file.rfind('.')));
    try {
        return store->template Load<T>(path);
    } catch (const engine::assets::AssetError&) {
        return nullptr;
    }
}

}  // namespace fuzz
