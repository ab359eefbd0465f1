#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_store.h"
#include "framework/core/exception.h"

namespace Tavrin::Managers {

// Every asset of one kind under one folder, loaded once and served by the asset's own name.
// `kind` starts the messages: "Mesh" gives "Mesh with name <b>x</b> did not found".
template <class T>
class NamedAssetCache {
  public:
    NamedAssetCache(std::string_view folder, std::string_view kind) : kind_(kind) {
        assets_ = engine::assets::AssetStore::Main().LoadAll<T>(folder);
        byName_.reserve(assets_.size());
        for (const std::shared_ptr<T>& asset : assets_) {
            std::string name = AssetName(asset->name());
            if (!byName_.emplace(name, asset).second)
                throw Exception(kind_ + " with name <b>" + name + "</b> already added to the dictionary");
        }
    }

    const std::vector<std::shared_ptr<T>>& all() const { return assets_; }

    const std::shared_ptr<T>& Get(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        if (it == byName_.end())
            throw Exception(kind_ + " with name <b>" + std::string(name) + "</b> did not found");
        return it->second;
    }

  private:
    // Loaders may name an asset by its resource path; the cache key is the last segment.
    static std::string AssetName(const std::string& name) {
        auto slash = name.rfind('/');
        return slash == std::string::npos ? name : name.substr(slash + 1);
    }

    std::string kind_;
    std::vector<std::shared_ptr<T>> assets_;
    std::unordered_map<std::string, std::shared_ptr<T>> byName_;
};

}  // namespace Tavrin::Managers
