#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/asset_store.h"
#include "framework/core/type_name.h"

namespace Tavrin::Serialization {

// Loads the assets that serializer path fields name, through the main asset store. A path with '%'
// names a sub-asset ("Models/Blocks/shapes%Cube"); the first such path of a container loads every
// sub-asset it holds, kept per container under "<name>_<type>", so a container is read once per
// process and a sub-asset is found only under its own type.
class ResourcesManager {
  public:
    static constexpr char kSubAssetSeparator = '%';

    // Empty path: null. A plain path: the store's asset, null when no file answers it. A sub-asset
    // path: the sub-asset from its container's whole load; one its container lacks, or a container
    // that cannot be loaded, is a key-not-found error.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(
            LoadErased(path, BareTypeName(typeid(T)), [](std::string_view p) -> std::shared_ptr<void> {
                return engine::assets::AssetStore::Main().TryLoad<T>(p);
            }));
    }

    // The path an asset was loaded by (the authoring side writes it back): empty for null; an asset
    // that did not come through Load fails, so a live object never loses its reference silently.
    template <class T>
    static std::string PathOf(const std::shared_ptr<T>& asset) {
        return PathOfErased(asset.get(), BareTypeName(typeid(T)));
    }

    // Sub-assets loaded so far, by container.
    static std::size_t LoadedCount(std::string_view container);
    // Forgets what is cached; registered with the ResetRegistry. The generation benchmark clears
    // the serializer layer alone.
    static void Reset();

  private:
    using LoadFn = std::shared_ptr<void> (*)(std::string_view);
    static std::shared_ptr<void> LoadErased(std::string_view path, std::string_view typeName, LoadFn plain);
    static std::string PathOfErased(const void* asset, std::string_view typeName);
};

}  // namespace Tavrin::Serialization
