/*
 * Loads the game's real audio templates and event assets and checks that they fit the code that
 * uses them. SetUp opens a silent audio device, registers component types, startup entries and
 * loaders, and makes the source asset folder the main store; the tests then go through the pools
 * and DataAssets as the game would. A failure here can therefore come from an edited asset as well
 * as from code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "framework/core/data_asset.h"
#include "framework/core/initialization_table.h"
#include "framework/inspector/registration.h"
#include "framework/inspector/sound_event_asset.h"
#include "framework/inspector/vibration_event_asset.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/services/audio/entities/music.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "framework/services/audio/registration.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "support/reset_game.h"

namespace {

namespace Audio = Tavrin::Audio;
using Tavrin::Managers::PoolsManager;

// The game's own audio templates and event assets, read from the source asset folder.
class ShippedAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::audio::Open(engine::audio::DeviceMode::Silent);
        // Both registries are global, so they are emptied before anything is registered; otherwise
        // entries from an earlier test would remain. The store becomes the main one last, when its
        // loaders are in place.
        Tavrin::Templates::ComponentTypes::Reset();
        Tavrin::Templates::ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Directors::InitializationTable::Clear();
        Audio::RegisterAudioStartup();
        Tavrin::Inspector::RegisterInspectorStartup();
        Tavrin::Templates::Template::RegisterLoader(store);
        engine::audio::RegisterAssetLoaders(store);
        engine::assets::AssetStore::SetMain(&store);
    }
    void TearDown() override {
        tavrin::test::ResetGame();
        Tavrin::Directors::InitializationTable::Clear();
        // The store is a member of the fixture and is destroyed right after this, so the global
        // pointer must be cleared or it would dangle.
        engine::assets::AssetStore::SetMain(nullptr);
    }
    engine::World world;
    engine::assets::AssetStore store{std::string(TAVRIN_TEST_FIXTURES) + "/../../assets"};
};

TEST_F(ShippedAudioTest, TheAudioTemplatesFeedTheirPoolsWithSources) {
    // Has to come before the GetPool calls below, since it ties the templates to the pools whose
    // capacities are checked.
    Tavrin::Managers::PrefabsManager::RegisterPoolTemplates();
    struct Case {
        Tavrin::Pool& pool;
        int capacity;
    };
    const Case cases[] = {
        {PoolsManager::GetPool<Audio::Entities::Music>(), 5},
        {PoolsManager::GetPool<Audio::Entities::Sound>(), 42},
        {PoolsManager::GetPool<Audio::Entities::SoundSpatial>(), 42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pool.capacity(), c.capacity);
        // The cast is unchecked and holds because the three pools listed contain audio nodes. A
        // pool of another kind must not be added to the table.
        auto& node = static_cast<Audio::Entities::Node&>(c.pool.Create());
        EXPECT_NE(node.GetComponent<engine::audio::AudioSource>(), nullptr);
        EXPECT_EQ(&node.source(), node.GetComponent<engine::audio::AudioSource>());
    }
    // GetPools can return more than the single pool that GetPool picks for the same class.
    EXPECT_EQ(PoolsManager::GetPools<Audio::Entities::Sound>().size(), 2u) << "Sound.Stop reaches both";
    auto& spatial =
        static_cast<Audio::Entities::Node&>(PoolsManager::GetPool<Audio::Entities::SoundSpatial>().Element());
    EXPECT_GT(spatial.source().maxDistance, spatial.source().minDistance);
}

TEST_F(ShippedAudioTest, TheEventAssetsReadAndEveryReferenceHasItsClip) {
    using Tavrin::DataAssets;
    const auto sounds = std::dynamic_pointer_cast<Tavrin::Inspector::SoundEventAsset>(
        DataAssets::Load("CustomSettings/sounds.events"));
    // A file of another class makes the cast yield null, and the lines below dereference the
    // result, so the test has to stop here.
    ASSERT_TRUE(sounds);
    EXPECT_FALSE(sounds->nodes.empty());
    for (const auto& node : sounds->nodes) {
        // A node without events would never be triggered, and one without references would have
        // nothing to play, so either points to a mistake in the asset.
        EXPECT_FALSE(node.events.empty());
        EXPECT_FALSE(node.references.empty());
        for (const auto& reference : node.references) EXPECT_TRUE(reference.clip);
    }
    const auto vibrations = std::dynamic_pointer_cast<Tavrin::Inspector::VibrationEventAsset>(
        DataAssets::Load("CustomSettings/vibrations.events"));
    ASSERT_TRUE(vibrations);
    EXPECT_FALSE(vibrations->nodes.empty());
}

}  // namespace
