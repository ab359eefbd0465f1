#pragma once

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "engine/render/render_assets.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "game/racers/registration.h"
#include "game/world/entities/registration.h"
#include "serializer/startup.h"
#include "support/reset_game.h"

namespace tavrin::test {

// The game's asset folder as the main store, with what its rider templates name: render and
// animation assets, templates, the engine components' records and the racers' entity classes.
class ShippedRiderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::assets::AssetStore::SetMain(&store);
        engine::render::RegisterRenderLoaders(store);
        engine::fx::RegisterAssetLoaders(store);
        Tavrin::Templates::Template::RegisterLoader(store);
        Tavrin::Serialization::RegisterSerializerStartup();
        Tavrin::Templates::ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Application::Entities::RegisterWorldEntityTypes();
        Tavrin::Application::Entities::RegisterRacerTypes();
    }
    void TearDown() override {
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
    }

    engine::World world;
    engine::assets::AssetStore store{TAVRIN_ASSET_DIR};
};

}  // namespace tavrin::test
