/*
 * Loads assets by resource path and remembers the path each came by, so a live asset can be turned
 * back into its path for storing. A path with a sub-asset separator is served from a container
 * that is loaded whole once and then kept; any other path goes to the caller's loader on each
 * request. Both ways end in Remember, whose records PathOfErased reads.
 */
#include "serializer/resources_manager.h"

#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/core/type_name.h"

namespace Tavrin::Serialization {
namespace {

using Container = std::map<std::string, std::shared_ptr<void>, std::less<>>;

// The path each handed-out asset came by. The weak reference tells a live asset from a freed one
// whose address was reused.
struct Origin {
    std::weak_ptr<void> asset;
    std::string path;
};

struct State {
    std::map<std::string, Container, std::less<>> loaded;
    // Keyed by bare address without owning the asset, so an entry can outlast it.
    std::map<const void*, Origin> origins;
};
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Serialization.ResourcesManager"};

std::map<std::string, Container, std::less<>>& LoadedObjects() {
    return Manager::state().loaded;
}

std::map<const void*, Origin>& Origins() {
    return Manager::state().origins;
}

const std::shared_ptr<void>& Remember(const std::shared_ptr<void>& asset, std::string_view path) {
    if (!asset) return asset;
    Origin& origin = Origins()[asset.get()];
    // Written for a new address, for one whose former asset was freed, and for a live asset that
    // comes by another path: the latest path wins.
    if (origin.asset.expired() || origin.path != path) origin = {asset, std::string(path)};
    return asset;
}

}  // namespace

std::shared_ptr<void> ResourcesManager::LoadErased(std::string_view path, std::string_view typeName,
                                                   LoadFn plain) {
    if (path.empty()) return nullptr;
    Manager::RegisterReset(kManager);
    const std::size_t separator = path.rfind(kSubAssetSeparator);
    if (separator == std::string_view::npos) return Remember(plain(path), path);

    const std::string_view container = path.substr(0, separator);
    // The type is part of the key, so "Body" asked for as "Mesh" looks up "Body_Mesh" and cannot
    // meet a material of that name.
    const std::string key = std::string(path.substr(separator + 1)) + "_" + std::string(typeName);
    auto& loaded = LoadedObjects();
    auto it = loaded.find(container);
    if (it == loaded.end()) {
        Container assets;
        try {
            // Filled aside and stored only after the whole load succeeds, so a failure leaves no
            // partial container and the next request tries again. Of two sub-assets with equal
            // keys, emplace keeps the first.
            for (engine::assets::SubAsset& sub : engine::assets::AssetStore::Main().LoadContainer(container))
                assets.emplace(sub.name + "_" + std::string(Detail::StripScopes(TypeName(sub.type))),
                               std::move(sub.asset));
        } catch (const std::exception& error) {
            throw Exception("The given key '" + key + "' was not present in " + std::string(container) +
                            ": " + error.what());
        }
        it = loaded.emplace(std::string(container), std::move(assets)).first;
    }
    const auto found = it->second.find(key);
    if (found == it->second.end())
        throw Exception("The given key '" + key + "' was not present in " + std::string(container));
    return Remember(found->second, path);
}

std::size_t ResourcesManager::LoadedCount(std::string_view container) {
    auto it = LoadedObjects().find(container);
    return it == LoadedObjects().end() ? 0 : it->second.size();
}

std::string ResourcesManager::PathOfErased(const void* asset, std::string_view typeName) {
    if (!asset) return {};
    auto it = Origins().find(asset);
    // A freed asset locks to null, which never equals the non-null pointer asked about, so a
    // reused address cannot return the old path.
    if (it == Origins().end() || it->second.asset.lock().get() != asset)
        throw Exception("The " + std::string(typeName) +
                        " was not loaded by resource path, so it cannot be stored");
    return it->second.path;
}

void ResourcesManager::Reset() {
    Manager::Reset();
}

}  // namespace Tavrin::Serialization
