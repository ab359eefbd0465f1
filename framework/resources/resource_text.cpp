#include "framework/resources/resource_text.h"

#include "engine/assets/asset_store.h"
#include "framework/services/facade_state.h"

namespace Tavrin {
namespace {

ResourceText::Reader& Installed() {
    return Detail::FacadeState<ResourceText::Reader>::Get("Tavrin.ResourceText");
}

}  // namespace

std::optional<std::string> ResourceText::Read(std::string_view path) {
    if (Installed()) return Installed()(path);
    if (!engine::assets::AssetStore::HasMain()) return std::nullopt;
    engine::assets::AssetStore& store = engine::assets::AssetStore::Main();
    if (!store.Exists(path)) return std::nullopt;
    return store.Text(path);
}

void ResourceText::SetReader(Reader reader) {
    Installed() = std::move(reader);
}

}  // namespace Tavrin
