/*
 * Writes a set of text files into a fresh temporary directory and opens an asset store on it for
 * the length of a scope. The files are laid down before the store is made and registered as the
 * main one; the destructor undoes this in reverse. Code that reads the main store must therefore
 * run while the object lives.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/asset_store.h"

namespace TavrinTests {

using Files = std::map<std::string, std::string>;

// A throw-away asset folder written from (relative file, contents) pairs, opened as the main store.
class AssetFolder {
  public:
    explicit AssetFolder(const std::map<std::string, std::string>& files) {
        // The process id keeps parallel runs apart and the counter separates folders within one
        // process.
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("tavrin-settings-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(root_);
        for (const auto& [file, text] : files) {
            const std::filesystem::path path = root_ / file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << text;
        }
        store_ = std::make_unique<engine::assets::AssetStore>(root_);
        engine::assets::AssetStore::SetMain(store_.get());
    }
    ~AssetFolder() {
        // Unregistered first, so the main pointer does not outlive the store it points to.
        engine::assets::AssetStore::SetMain(nullptr);
        store_.reset();
        std::filesystem::remove_all(root_);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    engine::assets::AssetStore& store() { return *store_; }

  private:
    std::filesystem::path root_;
    std::unique_ptr<engine::assets::AssetStore> store_;
};

}  // namespace TavrinTests
