#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/managers/storage_manager.h"

#include "game/world/entities/pickups/coin.h"
#include "game/world/entities/pickups/key.h"
#include "game/world/entities/pickups/magnetable.h"
#include "game/world/entities/world_objects_fixture.h"
#include "support/disk_writes.h"

namespace {

using namespace tavrin::test::world_objects;
namespace fs = std::filesystem;
using Tavrin::Managers::StorageManager;

// One late frame's pull: (kind, on a vehicle, coin magnet on, distance) -> the distance after the frame;
// below the collect distance the pickup is collected instead.
TEST_F(WorldObjectsTest, MagnetPullsByKindVehicleAndSwitch) {
    struct Case {
        const char* name;
        bool key;
        bool vehicle;
        bool magnet;
        float distance;
        float after;  // < 0: collected
    };
    const Case cases[] = {
        {"coin on foot, out of reach", false, false, true, 10.f, 10.f},
        {"coin on foot, in reach", false, false, true, 4.f, 4.f - 1.f / 4.f},
        {"coin on a glider", false, true, true, 10.f, 9.5f},
        {"coin on a glider, at the edge", false, true, true, 15.f, 15.f},
        {"coin, magnet off", false, true, false, 4.f, 4.f},
        {"coin within the collect distance", false, false, true, 0.9f, -1.f},
        {"key on foot", true, false, true, 2.f, 2.f - 0.8f / 2.f},
        {"key on a glider", true, true, true, 10.f, 9.6f},
        {"key out of reach on foot", true, false, true, 4.f, 4.f},
        {"key, coin magnet off", true, true, false, 8.f, 7.5f},
        {"key within the collect distance", true, false, false, 0.5f, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.magnet);
        Race::playerHasVehicle = c.vehicle;
        int coins = 0, keys = 0;
        auto coin = WorldEvents::CoinCollected.Add([&](auto*) { ++coins; });
        auto key = Events::KeyCollected.Add([&] { ++keys; });
        SceneObject* holder = SceneObject::Create("holder");
        Entities::Magnetable& pickup = c.key ? static_cast<Entities::Magnetable&>(Object<Entities::Key>(
                                                   "key", {0, 0, c.distance}, {1, 1, 1}, holder))
                                             : Object<Entities::Coin>("coin", {0, 0, c.distance});
        Frame();
        if (c.after < 0.f) {
            EXPECT_TRUE(pickup.isCollected);
            EXPECT_EQ(c.key ? keys : coins, 1);
        } else {
            EXPECT_FALSE(pickup.isCollected);
            EXPECT_NEAR(pickup.transform().position().z, c.after, 1e-4f);
        }
        WorldEvents::CoinCollected -= coin;
        Events::KeyCollected -= key;
        if (!c.key) SceneObject::DestroyImmediate(&pickup.object());
        SceneObject::DestroyImmediate(holder);
    }
}

TEST_F(WorldObjectsTest, NoPullOutsideTheGamePhaseOrWithoutAPlayer) {
    Entities::Coin& coin = Object<Entities::Coin>("coin", {0, 0, 3});
    Race::hasPlayer = false;
    Frame();
    EXPECT_FLOAT_EQ(coin.transform().position().z, 3.f);
    Race::hasPlayer = true;
    Tavrin::Application::Managers::StatesManager::ChangeGlobalState<
        Tavrin::Application::Controllers::GlobalStateMachine::Jetpack>();
    Frame();
    EXPECT_FLOAT_EQ(coin.transform().position().z, 3.f);
}

// A bot flying through a coin collects it once, however long it stays in or how often it comes
// back; with the magnet on it is gone at once, with it off it rises for 0.2 s first.
TEST_F(WorldObjectsTest, ACoinIsTakenOnceByAnyRacerAndLeavesAsTheMagnetSays) {
    for (bool magnet : {true, false}) {
        SCOPED_TRACE(magnet ? "magnet on" : "magnet off");
        Open(magnet);
        std::vector<Entities::Coin*> collected;
        auto counter = WorldEvents::CoinCollected.Add([&](Entities::Coin* c) { collected.push_back(c); });
        Entities::Coin& coin = Object<Entities::Coin>("coin", {0, 1, 5}, {2, 2, 0.5f});
        Advance(0.5f);  // it spins 100 degrees a second about its own y axis
        EXPECT_NEAR(coin.GetLocalRotationY(), 50.f, 0.5f);
        TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
        physics::Step(0.02f);
        Glide(bot, {0, 1, 10});
        Glide(bot, {0, 1, 0});
        EXPECT_EQ(collected, std::vector<Entities::Coin*>{&coin});
        if (magnet) {
            EXPECT_FALSE(coin.isCreated());
        } else {
            EXPECT_TRUE(coin.isCreated());
            Advance(0.25f);
            EXPECT_FALSE(coin.isCreated());
            EXPECT_NEAR(coin.transform().position().y, 4.f, 1e-3f);
        }
        WorldEvents::CoinCollected -= counter;
    }
}

// The key: hidden with its parent when the level's key is already found (unless in develop mode,
// which is locked off here); otherwise collected once by the player, adding one key. A bot passing
// through leaves it where it is: keys are the player's.
TEST_F(WorldObjectsTest, TheKeyShowsUntilFoundAndCountsOnce) {
    Race::keyCollected = true;
    SceneObject* shown = SceneObject::Create("holder.found");
    SceneObject* beside = SceneObject::Create("beside", shown);
    Object<Entities::Key>("key", {0, 0, 50}, glm::vec3(1.f), shown);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(beside->activeInHierarchy());

    Race::keyCollected = false;
    int keys = 0;
    auto counter = Events::KeyCollected.Add([&] { ++keys; });
    SceneObject* holder = SceneObject::Create("holder");
    Entities::Key& key = Object<Entities::Key>("key", {0, 1, 5}, {2, 2, 2}, holder);
    EXPECT_TRUE(holder->activeSelf());
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    physics::Step(0.02f);
    Glide(bot, {0, 1, 10});
    EXPECT_FALSE(key.isCollected);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(Race::keysAdded, 0);
    // Out of the magnet's reach, so only the contacts take it.
    Race::playerPosition = {0.f, 100.f, 0.f};
    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    Glide(player, {0, 1, 10});
    Glide(player, {0, 1, 0});
    EXPECT_TRUE(key.isCollected);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(Race::keysAdded, 1);
    // Without a camera it stays where it is and shrinks away within a second.
    Advance(1.05f);
    EXPECT_FALSE(key.isCreated());
    Events::KeyCollected -= counter;
}

// What a picked-up key changes (the level's key found, the key counted) reaches the disk whole or
// not at all, as the game's keys manager and chest manager each save their part.
TEST_F(WorldObjectsTest, AKeyPickedUpIsFoundAndCountedInOneWrite) {
    const fs::path folder = fs::temp_directory_path() / ("tavrin-key-pickup-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    StorageManager::SetFolder(folder.string());
    Entities::SetKeysLink({.isCurrentLevelKeyCollected = [] { return false; },
                           .addKeys =
                               [](int count) {
                                   StorageManager::IncreaseInt("keys", count);
                                   StorageManager::Save();
                               }});
    auto found = Events::KeyCollected.Add([] {
        StorageManager::SetInt("keys-level", 1);
        StorageManager::Save();
    });
    tavrin::test::DiskWrites writes({"keys-level", "keys"});
    const tavrin::test::SavedInts before = tavrin::test::SavedOnDisk(writes.keys());
    Object<Entities::Key>("key", {0, 0, 50}, glm::vec3(1.f), SceneObject::Create("holder")).Collect();
    writes.ExpectAllOrNothing(before, {{"keys", 1}, {"keys-level", 1}});
    Events::KeyCollected -= found;
    StorageManager::Reset();
    fs::remove_all(folder);
}

TEST_F(WorldObjectsTest, TheKeyFliesToTheCounterCornerOfTheScreen) {
    EXPECT_EQ(Entities::Key::CounterPoint(0.5f), glm::vec3(2.f - 11.5f, 23.f, 40.f));
    SceneObject* counter = SceneObject::Create("counter");
    counter->transform().SetPosition({100, 0, 0});
    static SceneObject* counterObject = nullptr;
    counterObject = counter;
    RaceLink link = Entities::GetRaceLink();
    link.keyCounterParent = [] { return &counterObject->transform(); };
    Entities::SetRaceLink(link);
    SceneObject* holder = SceneObject::Create("holder");
    Entities::Key& key = Object<Entities::Key>("key", {0, 0, 0}, glm::vec3(1.f), holder);
    key.Collect();
    EXPECT_EQ(key.object().parent(), counter);
    EXPECT_NEAR(key.transform().localPosition().x, -100.f, 1e-3f);  // the world place is kept
    Advance(0.5f);
    EXPECT_GT(key.GetScaleX(), 0.5f);  // in-quint: most of the shrink comes late
    Advance(0.55f);
    EXPECT_FALSE(key.isCreated());
}

}  // namespace
