#pragma once

#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "engine/render/render_assets.h"
#include "framework/startup.h"
#include "framework/templates/object_template.h"
#include "game/world/startup.h"
#include "serializer/startup.h"
#include "support.h"

// For the targets above the engine: every class the game's files may name is registered as at
// start-up, and the main store is the shipped asset folder with the app's loaders, for what a record looks up
// by path.
namespace fuzz {

inline void RegisterGame() {
    QuietLogs();
    static const bool registered = [] {
        static engine::assets::AssetStore shipped(TAVRIN_FUZZ_ASSETS);
        engine::assets::AssetStore::SetMain(&shipped);
        engine::render::RegisterRenderLoaders(shipped);
        engine::audio::RegisterAssetLoaders(shipped);
        engine::fx::RegisterAssetLoaders(shipped);
        Tavrin::Templates::Template::RegisterLoader(shipped);
        Tavrin::RegisterFrameworkStartup();
        Tavrin::Serialization::RegisterSerializerStartup();
        Tavrin::Application::RegisterWorldStartup();
        return true;
    }();
    (void)registered;
}

// The scene objects are built in. Never destroyed: the physics and pools it holds are statics
// that may go first at exit.
inline void OpenScene() {
    static engine::World* const world = new engine::World;
    (void)world;
}

}  // namespace fuzz
