/*
 * Starts the items and skin unlock managers on the real asset directory with an empty save folder,
 * then checks what they loaded. The fixture builds the whole chain for each test: storage folder,
 * asset store, loaders, data assets, managers. The tests walk the groups and compare item counts,
 * looks and pictures, collecting names in sets so that a duplicate shows up as a failed insert or
 * a short count. A change to the item data can therefore fail here without a change to code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "framework/managers/storage_manager.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/skin_unlock_manager.h"
#include "game/world/settings/registration.h"
#include "support/reset_game.h"

namespace {

using namespace Tavrin::Application::Items;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Application::Managers::SkinUnlockManager;

// The shipped groups, loaded by the items manager's start-up on a fresh save.
class ItemsContentTest : public ::testing::Test {
  protected:
    // The order matters: the storage folder, the main store and its loaders are in place before
    // the managers start, because that start-up reads the save and loads the groups.
    void SetUp() override {
        tavrin::test::ResetGame();
        // The process id keeps test processes that run side by side out of each other's save
        // folder.
        save_ =
            std::filesystem::temp_directory_path() / ("tavrin-items-content-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would bring old unlocks into the
        // test, so it goes first.
        std::filesystem::remove_all(save_);
        Tavrin::Managers::StorageManager::SetFolder(save_.string());
        engine::assets::AssetStore::SetMain(&store_);
        engine::render::RegisterRenderLoaders(store_);
        Tavrin::Application::Settings::RegisterDataAssets();
        RegisterDataAssets();
        ItemsManager::EnsureInitialized();
        SkinUnlockManager<>::EnsureInitialized();
    }
    void TearDown() override {
        // The game is reset while the store and the folder still exist. The main store pointer is
        // cleared here because store_ dies with the fixture and the pointer would otherwise
        // dangle.
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
        std::filesystem::remove_all(save_);
    }

    // The mesh names a mesh file holds.
    std::set<std::string> MeshNames(const std::string& file) {
        // A file that can't be opened makes the parse throw, and a missing "meshes" or "name"
        // makes at() throw, so bad data fails the test instead of giving an empty set.
        std::ifstream in(store_.FileOf(file));
        const nlohmann::json json = nlohmann::json::parse(in);
        std::set<std::string> names;
        for (const nlohmann::json& mesh : json.at("meshes")) names.insert(mesh.at("name").get<std::string>());
        return names;
    }

    std::filesystem::path save_;
    engine::assets::AssetStore store_{TAVRIN_ASSET_DIR};
};

TEST_F(ItemsContentTest, OneGroupOfEachKindWithEnoughItemsAndAStartingSkinOfEveryKind) {
    const std::vector<std::shared_ptr<BaseGroup>>& groups = ItemsManager::GetAllGroups();
    // Six groups in all, together with exactly one found of each of the six kinds below, leaves no
    // room for a group of another kind.
    ASSERT_EQ(groups.size(), 6u);
    struct Kind {
        const std::type_info& group;
        std::size_t minimumItems;
    };
    for (const Kind& kind :
         {Kind{typeid(GliderSkinsGroup), 6}, Kind{typeid(JetPackSkinsGroup), 4},
          Kind{typeid(ParachuteSkinsGroup), 4}, Kind{typeid(DriverSkinsGroup), 6},
          Kind{typeid(DailyGliderSkinsGroup), 4}, Kind{typeid(MissionGliderSkinsGroup), 4}}) {
        SCOPED_TRACE(kind.group.name());
        std::size_t found = 0;
        for (const auto& group : groups) {
            // typeid compares the exact class, so the three groups that hold glider skins are told
            // apart; a cast to a shared base would match them all.
            if (typeid(*group) != kind.group) continue;
            ++found;
            EXPECT_GE(group->GetAllItems().size(), kind.minimumItems);
        }
        EXPECT_EQ(found, 1u);
    }
    // The gliders' group is registered ahead of the other two glider groups, so it answers first.
    EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), &ItemsManager::GetGroup<GliderSkinsGroup>().items[0]);
    // These getters throw when no item of their type is selected, so not throwing means a fresh
    // save starts with a selection.
    EXPECT_NO_THROW(ItemsManager::GetSelectedJetpackSkin());
    EXPECT_NO_THROW(ItemsManager::GetSelectedParachuteSkin());
    EXPECT_NO_THROW(ItemsManager::GetSelectedDriverSkin());
    EXPECT_TRUE(SkinUnlockManager<GliderSkin>::IsUnlockInProgress());
    EXPECT_TRUE(SkinUnlockManager<JetPackSkin>::IsUnlockInProgress());
    EXPECT_TRUE(SkinUnlockManager<ParachuteSkin>::IsUnlockAvailable()) << "parachutes are offered complete";
    // On a fresh save each of these three sources still has a skin to give.
    EXPECT_GT(ItemsManager::GetMissionsLockedGlidersCount(), 0);
    EXPECT_GT(ItemsManager::GetDailyLockedGlidersCount(), 0);
    EXPECT_GT(ItemsManager::GetLockedDriverSkinsCount(), 0);
}

TEST_F(ItemsContentTest, EverySkinHasALookOfItsOwnThatTheAssetsHold) {
    // Without this an empty list would pass, since the loop would not run and 0 looks would equal
    // 0 skins.
    ASSERT_FALSE(ItemsManager::GetAllGroups().empty());
    std::set<std::string> looks;
    std::set<std::string> animatedLooks;
    std::size_t skins = 0;
    for (const auto& group : ItemsManager::GetAllGroups()) {
        for (SimpleItem* item : group->GetAllItems()) {
            SCOPED_TRACE(group->GetGroupName() + " " + item->name);
            ++skins;
            if (auto* driver = dynamic_cast<DriverSkin*>(item)) {
                const std::string mesh = driver->staticMesh;
                // A mesh reference reads "file%mesh": for "a%b" the split is at 1, giving file "a"
                // and mesh "b". The assert has to stop a text without '%', because npos + 1 wraps
                // to 0 and the whole text would be looked up as the mesh name.
                const std::size_t split = mesh.find('%');
                ASSERT_NE(split, std::string::npos);
                EXPECT_TRUE(MeshNames(mesh.substr(0, split)).contains(mesh.substr(split + 1)));
                // The animated look is a mesh of its own, its rig's.
                const std::string animated = driver->dynamicMesh;
                const std::size_t at = animated.find('%');
                ASSERT_NE(at, std::string::npos);
                EXPECT_TRUE(MeshNames(animated.substr(0, at)).contains(animated.substr(at + 1)));
                EXPECT_NE(animated, mesh);
                EXPECT_TRUE(animatedLooks.insert(animated).second) << "two riders move as one look";
                looks.insert(mesh);
            } else {
                // The cast is unchecked and relies on each item that is not a driver skin deriving
                // from BaseSkinWithUnlockProgress.
                const std::string& prefab = static_cast<BaseSkinWithUnlockProgress*>(item)->GetPrefab();
                EXPECT_TRUE(store_.Exists(prefab)) << prefab;
                looks.insert(prefab);
            }
        }
    }
    // The set drops repeats, so ten skins with one shared look would give 9 against 10. Still
    // driver meshes and prefabs are counted together.
    EXPECT_EQ(looks.size(), skins) << "two skins share a look";
}

TEST_F(ItemsContentTest, EveryStoreItemHasAPictureOfItsOwn) {
    std::set<std::string> icons;
    // Top left corners of the pictures taken so far. The texture is not part of the key, so equal
    // corners on two different textures count as a clash too.
    std::set<std::tuple<float, float>> places;
    for (const auto& group : ItemsManager::GetAllGroups())
        for (SimpleItem* item : group->GetAllItems()) {
            SCOPED_TRACE(group->GetGroupName() + " " + item->name);
            const auto* skin = dynamic_cast<BaseSkinWithUnlockProgress*>(item);
            ASSERT_NE(skin, nullptr) << "the store lists skins";
            ASSERT_FALSE(skin->icon.empty());
            EXPECT_TRUE(icons.insert(skin->icon).second) << "two skins share a picture";
            std::shared_ptr<engine::render::Sprite> sprite;
            ASSERT_NO_THROW(sprite = store_.Load<engine::render::Sprite>(skin->icon)) << skin->icon;
            // x and y are the corner in the texture, z the width and w the height, all in pixels.
            const glm::vec4 rect = sprite->rect();
            EXPECT_TRUE(places.emplace(rect.x, rect.y).second) << "two pictures in one place";
            EXPECT_GE(rect.z, 96.f) << "big enough for its cell";
            // Drawn: a fair share of the picture is the model, the rest clear around it.
            const engine::render::Bitmap& pixels = sprite->texture()->pixels();
            // Counts pixels more than half opaque. For a 96 by 96 picture, 9216 pixels, the limits
            // below mean at least 738 and at most 7372 covered: an empty cell fails the first, a
            // filled background the second.
            int covered = 0;
            for (int y = int(rect.y); y < int(rect.y + rect.w); ++y)
                for (int x = int(rect.x); x < int(rect.x + rect.z); ++x)
                    covered += pixels.GetPixel(x, y).a > 128;
            const float share = covered / (rect.z * rect.w);
            EXPECT_GT(share, 0.08f);
            EXPECT_LT(share, 0.8f);
        }
    // Fails when the loops had no item to look at.
    EXPECT_FALSE(icons.empty());
}

}  // namespace
