#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/events.h"
#include "framework/entities/node.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/race_facts.h"
#include "game/world/managers/level_pack_fixture.h"
#include "game/world/managers/levels_manager.h"
#include "game/world_events.h"
#include "support/disk_writes.h"

namespace {

using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Application::Managers::StatesManager;
using Tavrin::Managers::StorageManager;
using GameEvents = Tavrin::Application::Events;
using Game = Tavrin::Application::Controllers::GlobalStateMachine::Game;

constexpr float kMultiplier = 1.5f;

// The level managers on a small pack, the currency manager, and a player whose coins the finish
// multiplies by 1.5.
class LevelPayoutTest : public tavrin::test::LevelsTest {
  protected:
    void SetUp() override {
        LevelsTest::SetUp();
        TavrinTests::Files files;
        tavrin::test::AddPack(files, 1, {3});
        Open(files, false);
        Tavrin::Application::Progression::SetRaceFacts(
            {.playerCurrencyMultiplier = [] { return kMultiplier; }});
        CurrencyManager::EnsureInitialized();
        Start();
        CurrencyManager::Add(40);
        changed = 0;
        GameEvents::CurrencyChanged += Tavrin::Handler<>::Of<&LevelPayoutTest::NoteChanged>(this);
    }
    void TearDown() override {
        GameEvents::CurrencyChanged -= Tavrin::Handler<>::Of<&LevelPayoutTest::NoteChanged>(this);
        Tavrin::Application::Progression::SetRaceFacts({});
        LevelsTest::TearDown();
    }
    static void Collect(int coins) {
        for (int i = 0; i < coins; ++i) Tavrin::Application::WorldEvents::CoinCollected.Call(nullptr);
    }
    void NoteChanged() { ++changed; }

    int changed = 0;
};

// A won level's coins are the player's once it is counted: the counter and the coins reach the
// disk in one write at the landing, so closing the game at the finish panel (or a kill anywhere
// after the landing) keeps both. The panel's collect then shows them and adds nothing.
TEST_F(LevelPayoutTest, AWonLevelIsCountedAndPaidInOneWriteAndTheCollectOnlyShowsTheCoins) {
    StatesManager::ChangeGlobalState<Game>();
    Collect(10);
    const std::vector<std::string> keys = {std::string(LevelsManager::levelStorageKey), "values.currency"};
    const tavrin::test::SavedInts before = tavrin::test::SavedOnDisk(keys);
    {
        tavrin::test::DiskWrites writes(keys);
        LevelsManager::PerformLevelSucceed();
        tavrin::test::SavedInts after = before;
        after[std::string(LevelsManager::levelStorageKey)] = 2;
        after["values.currency"] = 40 + 15;
        writes.ExpectAllOrNothing(before, after);
    }
    EXPECT_EQ(CurrencyManager::Get(), 55);
    EXPECT_EQ(changed, 0) << "the counter hears of the coins when they fly in";

    Collect(4);  // bots still on the track after the level is counted
    EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), 10) << "the panel shows the level's coins";
    Tavrin::Entities::Node target;
    CurrencyManager::CollectLevelPayout(kMultiplier, target);
    EXPECT_EQ(CurrencyManager::Get(), 55) << "paid once, at the landing";
    EXPECT_EQ(changed, 1);
    CurrencyManager::CollectLevelPayout(kMultiplier, target);
    EXPECT_EQ(changed, 1) << "shown once";
    EXPECT_EQ(tavrin::test::SavedOnDisk({"values.currency"}).at("values.currency"), 55);
}

// A lost level is not counted: its coins are paid by the panel's collect, as many as it showed.
TEST_F(LevelPayoutTest, ALostLevelPaysAtTheCollectWhatThePanelShowed) {
    StatesManager::ChangeGlobalState<Game>();
    Collect(6);
    LevelsManager::PerformLevelFailed();
    EXPECT_EQ(CurrencyManager::Get(), 40);
    Collect(3);  // bots still on the track
    EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), 6);
    Tavrin::Entities::Node target;
    CurrencyManager::CollectLevelPayout(kMultiplier, target);
    EXPECT_EQ(CurrencyManager::Get(), 40 + 9);
    EXPECT_EQ(tavrin::test::SavedOnDisk({"values.currency"}).at("values.currency"), 49);
    // The next level starts from nothing.
    Tavrin::Events::RequestReset();
    StatesManager::ChangeGlobalState<Game>();
    Collect(2);
    EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), 2);
}

}  // namespace
