#include "framework/resources/resource_text.h"

#include "engine/assets/asset_store.h"
#include "framework/core/reset_registry.h"

namespace Tavrin {
namespace {

ResourceText::Reader& Reader() {
    static ResourceText::Reader reader;
    return reader;
}

void Forget() {
    Reader() = {};
}

// Registered with the reset at first use, so a test's reader does not outlive the test.
ResourceText::Reader& Installed() {
    if (!ResetRegistry::IsRegistered(&Forget)) ResetRegistry::Register("Tavrin.ResourceText", &Forget);
    return Reader();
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
