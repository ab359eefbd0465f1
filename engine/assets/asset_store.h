#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_path.h"

// The read-only asset store: resource paths without extension ("Settings/settings") name files
// below one asset folder. Modules that own an asset type register a loader for it; loaded assets
// are cached for the life of the store. Main thread only.
namespace engine::assets {

class AssetStore;

// What a loader is handed: the file behind a resource path, and the store for dependent loads.
class AssetSource {
  public:
    AssetSource(AssetStore& store, const AssetPath& path, const std::filesystem::path& file,
                std::string_view extension)
        : store_(store), path_(path), file_(file), extension_(extension) {}

    // Parsed resource path; subAsset() is the name after '%', empty for the whole file.
    const AssetPath& path() const { return path_; }
    const std::string& subAsset() const { return path_.subAsset; }
    // The file on disk and its extension in lower case without the dot ("png"; "" when none).
    const std::filesystem::path& file() const { return file_; }
    std::string_view extension() const { return extension_; }
    // Whole file contents; throw AssetError when the file cannot be read.
    std::string ReadText() const;
    std::vector<std::uint8_t> ReadBytes() const;
    // The store, for assets that load others (a material its texture).
    AssetStore& store() const { return store_; }

  private:
    AssetStore& store_;
    const AssetPath& path_;
    const std::filesystem::path& file_;
    std::string_view extension_;
};

// Makes one asset of type T from its file. Any exception it throws becomes an AssetError naming
// the path; a loader that cannot answer a sub-asset name throws too.
template <class T>
using Loader = std::function<std::shared_ptr<T>(const AssetSource&)>;
// The names of the sub-assets of T a file holds (the meshes of a model, the sprites of an atlas).
using SubAssetNames = std::function<std::vector<std::string>(const AssetSource&)>;

// One asset a container file holds: its name after '%', its type and the loaded asset.
struct SubAsset {
    std::string name;
    std::type_index type;
    std::shared_ptr<void> asset;
};

class AssetStore {
  public:
    // ---- Lifetime -------------------------------------------------------------------------
    // Indexes every file below root once (hidden files skipped). A missing root gives an empty
    // store whose errors say so.
    explicit AssetStore(std::filesystem::path root);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // ---- The game's store -----------------------------------------------------------------
    // The store the app opened on the build's asset folder, for code that loads by resource path
    // without being handed a store. Asserts when none was set.
    static AssetStore& Main();
    static bool HasMain();
    // Set by the app at start-up (and by tests); nullptr clears it. The store is not owned.
    static void SetMain(AssetStore* store);

    // ---- Loaders --------------------------------------------------------------------------
    // Registers the loader of T. typeName is for messages ("Texture"); extensions (lower case,
    // no dot) are the files T can be made from, empty = any file. One loader per type.
    template <class T>
    void RegisterLoader(std::string typeName, std::vector<std::string> extensions, Loader<T> loader) {
        RegisterErased(typeid(T), std::move(typeName), std::move(extensions),
                       [fn = std::move(loader)](const AssetSource& source) -> std::shared_ptr<void> {
                           return fn(source);
                       });
    }
    template <class T>
    bool HasLoader() const {
        return loaders_.count(typeid(T)) != 0;
    }
    // Tells the store which sub-assets of T a file of T's extensions holds, for LoadContainer.
    // T's loader is registered first.
    template <class T>
    void RegisterSubAssetNames(SubAssetNames names) {
        RegisterNamesErased(typeid(T), std::move(names));
    }

    // ---- Lookup ---------------------------------------------------------------------------
    // Whether a file answers the path (the container for a sub-asset path). Throws AssetError for
    // a path that escapes the root or for two files with one resource path.
    bool Exists(std::string_view path) const;
    // The file behind a path; throws AssetError when there is none.
    std::filesystem::path FileOf(std::string_view path) const;
    // Resource paths of every file in folder and its sub-folders, sorted by path ("" = all).
    std::vector<std::string> List(std::string_view folder) const;

    // ---- Typed loading --------------------------------------------------------------------
    // The asset of type T at path (a "container%name" path asks the loader for a sub-asset).
    // Cached: the same path gives the same object. Throws AssetError when missing or malformed.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, true));
    }
    // Whether Load<T>(path) would answer from the cache, without reading the file.
    template <class T>
    bool IsLoaded(std::string_view path) const {
        return cache_.find(std::pair<std::type_index, std::string_view>{typeid(T), path}) != cache_.end();
    }
    // As Load, but null when no file answers the path; a malformed file still throws.
    template <class T>
    std::shared_ptr<T> TryLoad(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path, false));
    }
    // Every sub-asset the file at container holds, of every type whose names are registered, each
    // loaded and cached as Load<T>("container%name") would; a type's sub-assets in the order its
    // names come. Throws AssetError when no file answers or one of them cannot be loaded.
    std::vector<SubAsset> LoadContainer(std::string_view container);
    // Every asset of type T in folder and its sub-folders (files of T's extensions), by path.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (const std::string& path : ListOfType(typeid(T), folder))
            result.push_back(std::static_pointer_cast<T>(LoadErased(typeid(T), path, true)));
        return result;
    }

    // ---- Text and bytes -------------------------------------------------------------------
    // The file's contents as text, cached; the reference lives as long as the store.
    const std::string& Text(std::string_view path);
    // The file's contents as text, read on each call, for a text wanted once.
    std::string ReadText(std::string_view path) const;
    // The file's raw bytes, read on each call.
    std::vector<std::uint8_t> Bytes(std::string_view path) const;

  private:
    struct Entry {
        std::filesystem::path file;
        std::string extension;
        std::filesystem::path duplicate;  // a second file with the same resource path, if any
    };
    struct LoaderEntry {
        std::string typeName;
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const AssetSource&)> load;
        SubAssetNames subAssetNames;  // empty: the type's files hold no named sub-assets
    };

    void RegisterErased(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                        std::function<std::shared_ptr<void>(const AssetSource&)> load);
    void RegisterNamesErased(std::type_index type, SubAssetNames names);
    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path, bool required);
    std::vector<std::string> ListOfType(std::type_index type, std::string_view folder) const;
    // The index entry of a checked container path, null when absent; throws on duplicates.
    const Entry* Resolve(const std::string& container, std::string_view asked) const;
    // The file of a whole-file path; throws AssetError, with noSubAssets for a sub-asset path.
    const Entry& WholeFile(std::string_view path, const char* noSubAssets) const;
    std::string MissingReason() const;

    std::filesystem::path root_;
    bool rootMissing_ = false;
    std::map<std::string, Entry> index_;  // resource path → file; ordered for listing
    std::map<std::type_index, LoaderEntry> loaders_;
    // Ordered by (type, path) and searchable by a string_view path, so a cache hit allocates nothing.
    struct CacheKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const std::pair<std::type_index, A>& a,
                        const std::pair<std::type_index, B>& b) const {
            if (a.first != b.first) return a.first < b.first;
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>, CacheKeyLess> cache_;
    std::set<std::pair<std::type_index, std::string>> loading_;  // guards loaders that load themselves
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace engine::assets
