#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/world.h"
#include "engine/render/render_assets.h"
#include "framework/templates/component_types.h"
#include "serializer/components_mask.h"
#include "serializer/managers/component_controllers_manager.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/resources_manager.h"
#include "serializer/serialization_config_manager.h"
#include "serializer/startup.h"
#include "support/reset_game.h"

// A world and a store over an asset folder, with the serializer layer's registrations made and
// every manager reset afterwards, while the world still holds what they pointed at.
class SerializerWorld {
  public:
    explicit SerializerWorld(const std::string& folder) : store(folder) {
        engine::assets::AssetStore::SetMain(&store);
        engine::render::RegisterRenderLoaders(store);
        Tavrin::DataAssets::RegisterLoader(store);
        Tavrin::Serialization::RegisterSerializerStartup();
    }
    ~SerializerWorld() {
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
    }

    engine::World world;
    engine::assets::AssetStore store;
};

// The serializer fixtures: four serialization types (Transform, MeshFilter, MeshRenderer,
// BoxCollider) and a small block.
class SerializerTest : public ::testing::Test {
  protected:
    // The world's part of a frame: lists that components joined or left are settled here.
    void Frame() {
        world.RunStarts();
        world.RunUpdate();
        world.RunLateUpdate();
        world.FlushDestroyed();
    }

    SerializerWorld scene{std::string(TAVRIN_TEST_FIXTURES) + "/../serializer/fixtures"};
    engine::World& world = scene.world;
    engine::assets::AssetStore& store = scene.store;
};
