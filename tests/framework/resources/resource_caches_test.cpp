/*
 * Looks up materials and meshes by bare name through their managers, against fixture folders on
 * disk. The lookups take no store argument, so each test calls Open first to make its folder the
 * main asset store. One test reads a folder with distinct names, the other a folder where two
 * materials share one.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "framework/core/exception.h"
#include "framework/resources/resource_caches.h"
#include "support/reset_game.h"

namespace {

using Tavrin::Managers::MaterialsManager;
using Tavrin::Managers::MeshesManager;

class ResourceCachesTest : public ::testing::Test {
  protected:
    void Open(const char* folder) {
        store =
            std::make_unique<engine::assets::AssetStore>(std::string(TAVRIN_TEST_FIXTURES) + "/" + folder);
        engine::render::RegisterRenderLoaders(*store);
        engine::assets::AssetStore::SetMain(store.get());
    }
    // The main pointer is cleared before the `store` member dies with the fixture, so it never
    // points at a destroyed store.
    void TearDown() override {
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
    }
    std::unique_ptr<engine::assets::AssetStore> store;
};

TEST_F(ResourceCachesTest, AssetsOfAFolderAndItsSubFoldersAreServedByName) {
    Open("caches");
    EXPECT_EQ(MaterialsManager::GetMaterials().size(), 2u);
    // The cache goes by the bare name, the store by the whole path; both must give the same
    // material.
    EXPECT_EQ(MaterialsManager::GetMaterialByName("floor"),
              store->Load<engine::render::Material>("Materials/track/floor"));
    EXPECT_EQ(MaterialsManager::GetMaterialByName("sky"), MaterialsManager::GetMaterialByName("sky"));
    EXPECT_EQ(MeshesManager::GetMeshesByName("ramp")->name(), "ramp");
    try {
        MaterialsManager::GetMaterialByName("Floor");
        FAIL() << "names are case-sensitive";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "Material with name <b>Floor</b> did not found");
    }
}

TEST_F(ResourceCachesTest, TwoAssetsWithOneNameStopTheCache) {
    Open("caches_duplicate");
    try {
        // The clash shows while the cache is being filled, before a name is asked for.
        MaterialsManager::EnsureInitialized();
        FAIL() << "a duplicate name must fail";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "Material with name <b>sky</b> already added to the dictionary");
    }
}

}  // namespace
