/*
 * Maps extensionless resource paths to files indexed once at construction, and turns those files
 * into typed assets, text or bytes on demand. A lookup of one file parses the path and goes
 * through Resolve, where a path answered by two files is refused. Typed loads meet in LoadErased,
 * which consults the cache, the file's extension and the set of loads in progress before it calls
 * the registered loader; a loader may call back into the store for assets it depends on. A type's
 * loader must be registered before its first load, and files added to the folder after
 * construction are not seen.
 */
#include "engine/assets/asset_store.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/core/assert.h"

namespace engine::assets {
namespace fs = std::filesystem;

namespace {

// "Track.PNG" gives "png" and "a.tar.gz" gives "gz". The unsigned char parameter matters, as
// std::tolower is undefined for negative values other than EOF.
std::string LowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool IsHidden(const fs::path& name) {
    return !name.empty() && name.string().front() == '.';
}

// Sized once and read in one call: copying through stream iterators cost a tenth of start-up.
template <class Out>
Out ReadFile(const fs::path& file, const std::string& path) {
    // Opening at the end makes tellg give the file's size, so the buffer can be sized before the
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw AssetError(path, "cannot open " + file.string() + ": " + std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw AssetError(path, "cannot read " + file.string());
    Out data(static_cast<std::size_t>(size), typename Out::value_type{});
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), size);
    // A file that shrank while read keeps what was there.
    data.resize(static_cast<std::size_t>(in.gcount()));
    // A short read sets eofbit and failbit but not badbit, so this test lets a shrunken file
    // through and still catches a real read error.
    if (in.bad()) throw AssetError(path, "cannot read " + file.string());
    return data;
}

// The character after the folder name must be '/', so "Models/track" is in "Models" but
// "Models2/track" is not, and neither is a file whose own path is "Models".
bool InFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return true;
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

std::string AssetSource::ReadText() const {
    return ReadFile<std::string>(file_, path_.ToString());
}

std::vector<std::uint8_t> AssetSource::ReadBytes() const {
    return ReadFile<std::vector<std::uint8_t>>(file_, path_.ToString());
}

AssetStore::AssetStore(fs::path root) : root_(std::move(root)) {
    std::error_code error;
    if (!fs::is_directory(root_, error)) {
        rootMissing_ = true;
        spdlog::warn("asset folder {} does not exist; every asset will be missing", root_.string());
        return;
    }
    auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, error);
    // The non-throwing increment overwrites error on each step, so a failed type check on one
    // entry is forgotten, while a failed step ends the loop and reaches the warning below.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        if (IsHidden(file.filename())) {
            // Without this the walk would go down into the hidden folder and index its files.
            if (it->is_directory(error)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(error)) continue;
        fs::path relative = file.lexically_relative(root_);
        // "Models/track.png" below the root becomes the key "Models/track", with '/' as separator
        // on every platform. Only the last extension goes, so "a.b.txt" becomes "a.b".
        std::string key = (relative.parent_path() / relative.stem()).generic_string();
        // try_emplace leaves an existing entry untouched, so the first file found is still there
        // to be paired with the second.
        auto [slot, inserted] = index_.try_emplace(key, Entry{file, LowerExtension(file), {}});
        Entry& entry = slot->second;
        if (!inserted && entry.duplicate.empty()) {
            // Keep both names, in a stable order, so the error can point at the two files.
            entry.duplicate = file;
            if (entry.duplicate < entry.file) std::swap(entry.file, entry.duplicate);
        }
    }
    if (error) spdlog::warn("asset folder {}: indexing stopped: {}", root_.string(), error.message());
}

void AssetStore::RegisterErased(std::type_index type, std::string typeName,
                                std::vector<std::string> extensions,
                                std::function<std::shared_ptr<void>(const AssetSource&)> load) {
    ENGINE_ASSERT(loaders_.count(type) == 0, "a loader for this asset type is already registered");
    // The empty last member keeps the type out of LoadContainer until RegisterNamesErased fills
    // it.
    loaders_.emplace(type, LoaderEntry{std::move(typeName), std::move(extensions), std::move(load), {}});
}

void AssetStore::RegisterNamesErased(std::type_index type, SubAssetNames names) {
    auto loader = loaders_.find(type);
    ENGINE_ASSERT(loader != loaders_.end(), "sub-asset names are registered after the type's loader");
    loader->second.subAssetNames = std::move(names);
}

// Asks each type that has a names function and accepts the file's extension what the file holds,
// then loads every name through LoadErased, so the results share the cache with Load. For the
// container "Models/track" and the name "Ramp" that is a load of "Models/track%Ramp". If one load
// throws, the assets loaded before it stay cached.
std::vector<SubAsset> AssetStore::LoadContainer(std::string_view container) {
    const AssetPath parsed = AssetPath::Parse(container);
    if (parsed.hasSubAsset()) throw AssetError(std::string(container), "a container path names no sub-asset");
    const Entry* entry = Resolve(parsed.container, container);
    if (entry == nullptr) throw AssetError(std::string(container), MissingReason());
    std::vector<SubAsset> held;
    for (const auto& [type, loader] : loaders_) {
        if (!loader.subAssetNames) continue;
        const std::vector<std::string>& extensions = loader.extensions;
        if (!extensions.empty() &&
            std::find(extensions.begin(), extensions.end(), entry->extension) == extensions.end())
            continue;
        std::vector<std::string> names;
        try {
            // The source only refers to parsed and to the index entry, so a names function must
            // not keep it beyond the call.
            names = loader.subAssetNames(AssetSource(*this, parsed, entry->file, entry->extension));
        } catch (const AssetError&) {
            // Passed on unchanged, since it already names a path; the next handler would otherwise
            // wrap it as malformed.
            throw;
        } catch (const std::exception& error) {
            throw AssetError(std::string(container), "malformed " + loader.typeName + ": " + error.what());
        }
        for (std::string& name : names) {
            std::shared_ptr<void> asset = LoadErased(type, parsed.container + '%' + name, true);
            held.push_back(SubAsset{std::move(name), type, std::move(asset)});
        }
    }
    return held;
}

std::string AssetStore::MissingReason() const {
    if (rootMissing_) return "no asset at this path (the asset folder " + root_.string() + " does not exist)";
    return "no asset at this path";
}

// A missing path gives null for the caller to judge, but a duplicate throws for all callers,
// Exists and TryLoad included. The pointer stays valid for the store's life, as index_ is filled
// only by the constructor.
const AssetStore::Entry* AssetStore::Resolve(const std::string& container, std::string_view asked) const {
    auto it = index_.find(container);
    if (it == index_.end()) return nullptr;
    if (!it->second.duplicate.empty()) {
        throw AssetError(
            std::string(asked),
            "two files answer this path: " + it->second.file.lexically_relative(root_).generic_string() +
                " and " + it->second.duplicate.lexically_relative(root_).generic_string());
    }
    return &it->second;
}

bool AssetStore::Exists(std::string_view path) const {
    // The sub-asset name is not looked up: "Models/track%Nothing" exists as soon as its container
    // does.
    return Resolve(AssetPath::Parse(path).container, path) != nullptr;
}

fs::path AssetStore::FileOf(std::string_view path) const {
    const Entry* entry = Resolve(AssetPath::Parse(path).container, path);
    if (entry == nullptr) throw AssetError(std::string(path), MissingReason());
    return entry->file;
}

std::vector<std::string> AssetStore::List(std::string_view folder) const {
    std::string prefix = AssetPath::ParseFolder(folder);
    std::vector<std::string> result;
    // Keys that share a prefix lie together in the sorted index, so the walk starts at the first
    // and stops after the last. "Models-old/a" comes before "Models/track", as '-' sorts before
    // '/', which is why InFolder skips such a key instead of ending the loop.
    for (auto it = index_.lower_bound(prefix);
         it != index_.end() && (prefix.empty() || it->first.starts_with(prefix)); ++it) {
        if (InFolder(it->first, prefix)) result.push_back(it->first);
    }
    return result;
}

std::vector<std::string> AssetStore::ListOfType(std::type_index type, std::string_view folder) const {
    auto loader = loaders_.find(type);
    ENGINE_ASSERT(loader != loaders_.end(), "no loader is registered for this asset type");
    const std::vector<std::string>& extensions = loader->second.extensions;
    std::vector<std::string> result = List(folder);
    if (!extensions.empty()) {
        std::erase_if(result, [&](const std::string& path) {
            const std::string& ext = index_.at(path).extension;
            return std::find(extensions.begin(), extensions.end(), ext) == extensions.end();
        });
    }
    return result;
}

// The cache is asked before the path is parsed: only paths that loaded successfully are in it, so
// a hit needs no further check. A failed load leaves no entry, and the next call tries again. With
// required false only a missing file gives null; a bad path, a duplicate or a failing loader still
// throws.
std::shared_ptr<void> AssetStore::LoadErased(std::type_index type, std::string_view path, bool required) {
    auto loader = loaders_.find(type);
    ENGINE_ASSERT(loader != loaders_.end(), "no loader is registered for this asset type");
    if (auto cached = cache_.find(std::pair<std::type_index, std::string_view>{type, path});
        cached != cache_.end())
        return cached->second;
    std::pair<std::type_index, std::string> key{type, std::string(path)};

    AssetPath parsed = AssetPath::Parse(path);
    const Entry* entry = Resolve(parsed.container, path);
    if (entry == nullptr) {
        if (!required) return nullptr;
        throw AssetError(key.second, MissingReason());
    }
    // This reference stays valid even if the loader registers further types, since std::map does
    // not move its elements.
    const LoaderEntry& spec = loader->second;
    if (!spec.extensions.empty() && std::find(spec.extensions.begin(), spec.extensions.end(),
                                              entry->extension) == spec.extensions.end()) {
        std::string expected;
        for (const std::string& ext : spec.extensions) expected += (expected.empty() ? "." : ", .") + ext;
        throw AssetError(key.second, "the file " + entry->file.filename().string() + " is not a " +
                                         spec.typeName + " (expected " + expected + ")");
    }
    // The key holds type and path, so "A%x" may load "A", but "A" loading "B" loading "A" fails at
    // the second "A". The key has to be erased when the load ends, or later loads would be refused
    // as circular.
    if (!loading_.insert(key).second) throw AssetError(key.second, "the asset depends on itself");

    std::shared_ptr<void> asset;
    try {
        asset = spec.load(AssetSource(*this, parsed, entry->file, entry->extension));
    } catch (const AssetError& error) {
        loading_.erase(key);
        // An error about this very path goes on as it is; one about a dependency is wrapped, so
        // that the outer path and the inner message are both kept.
        if (error.path() == key.second) throw;
        throw AssetError(key.second, "while loading " + spec.typeName + ": " + error.what());
    } catch (const std::exception& error) {
        loading_.erase(key);
        throw AssetError(key.second, "malformed " + spec.typeName + ": " + error.what());
    }
    loading_.erase(key);
    // Checked before caching, so an empty pointer never becomes a cache hit.
    if (!asset) throw AssetError(key.second, "the " + spec.typeName + " loader gave nothing");
    cache_.emplace(std::move(key), asset);
    return asset;
}

const AssetStore::Entry& AssetStore::WholeFile(std::string_view path, const char* noSubAssets) const {
    AssetPath parsed = AssetPath::Parse(path);
    if (parsed.hasSubAsset()) throw AssetError(std::string(path), noSubAssets);
    const Entry* entry = Resolve(parsed.container, path);
    if (entry == nullptr) throw AssetError(std::string(path), MissingReason());
    return *entry;
}

const std::string& AssetStore::Text(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    std::string text = ReadText(path);
    // Inserting into a std::map moves no element, so references handed out earlier stay valid. A
    // read that throws has left nothing in the cache.
    return texts_.emplace(std::string(path), std::move(text)).first->second;
}

std::string AssetStore::ReadText(std::string_view path) const {
    return ReadFile<std::string>(WholeFile(path, "a text asset has no sub-assets").file, std::string(path));
}

std::vector<std::uint8_t> AssetStore::Bytes(std::string_view path) const {
    return ReadFile<std::vector<std::uint8_t>>(WholeFile(path, "raw bytes have no sub-assets").file,
                                               std::string(path));
}

namespace {
AssetStore* g_main = nullptr;
}  // namespace

AssetStore& AssetStore::Main() {
    ENGINE_ASSERT(g_main, "no main asset store was set");
    return *g_main;
}

bool AssetStore::HasMain() {
    return g_main != nullptr;
}

// Only the pointer is kept, so it must be cleared or replaced before the store is destroyed, or
// Main would return a dangling reference.
void AssetStore::SetMain(AssetStore* store) {
    g_main = store;
}

}  // namespace engine::assets
