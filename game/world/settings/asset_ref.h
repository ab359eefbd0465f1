#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/data/codec.h"
#include "framework/core/data_asset.h"
#include "framework/core/exception.h"

namespace Tavrin::Application::Settings {

// A reference from one data asset to another, stored as the target's resource path and loaded
// on first use. Only a weak link is kept: the asset store owns the records, so levels and
// locations that name each other never keep each other alive.
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}
    // Binds an asset that is already loaded (tests and tools build records in memory).
    explicit AssetRef(const std::shared_ptr<T>& asset)
        : path_(asset ? asset->path() : std::string()), cached_(asset) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty() && cached_.expired(); }

    // The asset; fails naming the path when it is missing or of another class.
    std::shared_ptr<T> Get() const {
        static_assert(std::is_base_of_v<DataAsset, T>, "an asset reference names a data asset");
        if (std::shared_ptr<T> asset = cached_.lock()) return asset;
        if (path_.empty()) throw Exception("An asset reference names no asset.");
        std::shared_ptr<T> asset = std::dynamic_pointer_cast<T>(DataAssets::Load(path_));
        if (!asset) throw Exception("The asset " + path_ + " is not of the referenced class.");
        cached_ = asset;
        return asset;
    }
    T& operator*() const { return *Get(); }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.path_ == b.path_; }

  private:
    std::string path_;
    mutable std::weak_ptr<T> cached_;
};

}  // namespace Tavrin::Application::Settings

namespace engine::data {

template <class T>
struct Codec<Tavrin::Application::Settings::AssetRef<T>> {
    static void Read(const Node& node, Tavrin::Application::Settings::AssetRef<T>& out,
                     ReadContext& context) {
        std::string path;
        Codec<std::string>::Read(node, path, context);
        out = Tavrin::Application::Settings::AssetRef<T>(std::move(path));
    }
    static void Write(const Tavrin::Application::Settings::AssetRef<T>& value, Writer& writer) {
        writer.String(value.path());
    }
};

}  // namespace engine::data
