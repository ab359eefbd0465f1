#include "framework/resources/resource_text.h"

#include "engine/assets/asset_store.h"
#include "framework/core/static_manager.h"

namespace Tavrin {
namespace {

struct State {
    ResourceText::Reader reader;
};
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.ResourceText"};

// Registered with the reset at first use, so a test's reader does not outlive the test.
ResourceText::Reader& Installed() {
    Manager::RegisterReset(kManager);
    return Manager::state().reader;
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
