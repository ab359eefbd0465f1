/*
 * Drives the items manager with small groups built in memory, so each expected item can be worked
 * out by hand. Values written to storage before Start play the part of an earlier session, and
 * Start reads them into the groups. The tests then ask for the selected, next or default item and
 * compare addresses with the group's own items, while an event log shows what was raised and in
 * which order. Where persistence matters, Kill drops whatever was not flushed and the groups are
 * built again.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "game/progression/items/items_fixture.h"
#include "game/world/managers/levels_manager.h"

namespace {

using Tavrin::Application::Items::DailyGliderSkinsGroup;
using Tavrin::Application::Items::DriverSkinsGroup;
using Tavrin::Application::Items::GliderSkin;
using Tavrin::Application::Items::GliderSkinsGroup;
using Tavrin::Application::Items::ItemState;
using Tavrin::Application::Items::JetPackSkinsGroup;
using Tavrin::Application::Items::MissionGliderSkinsGroup;
using Tavrin::Application::Items::ParachuteSkinsGroup;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Managers::StorageManager;
using tavrin::test::ItemEventLog;
using tavrin::test::MakeGroup;

using ItemsManagerTest = tavrin::test::ItemsTest;

// Returns the text of the exception the call throws. The fixed text for a call that returns
// normally turns a missing exception into a readable mismatch instead of a crash.
std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

TEST_F(ItemsManagerTest, GroupsAreFoundByNameAndKindInRegistrationOrder) {
    auto mission = MakeGroup<MissionGliderSkinsGroup>("Mission", 2, 0);
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 2, 1);
    auto drivers = MakeGroup<DriverSkinsGroup>("D", 2, 1);
    Start({mission, gliders, drivers});
    EXPECT_EQ(&ItemsManager::GetGroup("G"), gliders.get());
    // The lookup goes by group name and index; the item name in the data plays no part, which the
    // wrong name here shows.
    EXPECT_EQ(&ItemsManager::GetGroup(Tavrin::ItemData{"D", "ignored", 1}), drivers.get());
    EXPECT_EQ(&ItemsManager::GetItem(Tavrin::ItemData{"D", "ignored", 1}), &drivers->items[1]);
    EXPECT_THROW(ItemsManager::GetGroup("Gliders"), std::out_of_range);
    EXPECT_EQ(&ItemsManager::GetGroup<GliderSkinsGroup>(), gliders.get());
    EXPECT_EQ(&ItemsManager::GetUnlockProgressGroup<GliderSkin>(), gliders.get());
    // Asking for a base class gives each group derived from it, in the order passed to Start:
    // mission before gliders, with the drivers left out.
    EXPECT_EQ(
        ItemsManager::GetGroups<Tavrin::Application::Items::ItemsGroup<GliderSkin>>(),
        (std::vector<Tavrin::Application::Items::ItemsGroup<GliderSkin>*>{mission.get(), gliders.get()}));
    EXPECT_EQ(MessageOf([] { ItemsManager::GetGroup<JetPackSkinsGroup>(); }),
              "Structure Tavrin::Application::Items::JetPackSkinsGroup not found");
    const Tavrin::ItemData data = ItemsManager::CreateItemData(*drivers, drivers->items[1]);
    EXPECT_EQ(data.groupName, "D");
    EXPECT_EQ(data.itemName, "D.1");
    EXPECT_EQ(data.itemIndex, 1);
}

TEST_F(ItemsManagerTest, TwoGroupsOfOneNameFailTheStartUp) {
    EXPECT_THROW(Start({MakeGroup<DriverSkinsGroup>("D", 1, 1), MakeGroup<GliderSkinsGroup>("D", 1, 1)}),
                 std::invalid_argument);
}

// A type left without a selection (nothing owned from the start, or a list that lost the selected
// item) gets the first owned item of the first group storing it, so the player can spawn.
TEST_F(ItemsManagerTest, StartUpSelectsAnOwnedItemOfEveryTypeLeftWithoutOne) {
    // The key is the group name followed by the item's index, and 1 means owned, so item 2 of D is
    // owned although the group gives nothing by default.
    StorageManager::SetInt("ItemState_D2", 1);
    StorageManager::SetInt("ItemState_Mission1", 1);
    // Index 9 lies outside a list of two items and -1 means no selection; start-up treats both as
    // a type without a selection.
    StorageManager::SetInt("GCurrentIndex", 9);
    StorageManager::SetInt("JCurrentIndex", -1);
    StorageManager::SetInt("PCurrentIndex", 9);
    auto drivers = MakeGroup<DriverSkinsGroup>("D", 3, 0);
    auto daily = MakeGroup<DailyGliderSkinsGroup>("Daily", 2, 0);
    auto mission = MakeGroup<MissionGliderSkinsGroup>("Mission", 2, 0);
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 2, 0);
    auto jetpacks = MakeGroup<JetPackSkinsGroup>("J", 2, 1);
    auto parachutes = MakeGroup<ParachuteSkinsGroup>("P", 2, 0);
    // Created before Start so that the selections made during start-up are recorded.
    ItemEventLog log;
    Start({drivers, daily, mission, gliders, jetpacks, parachutes});
    EXPECT_EQ(&ItemsManager::GetSelectedDriverSkin(), &drivers->items[2]);
    // Three groups store glider skins. Daily comes first but owns nothing, so the choice falls to
    // Mission, whose item 1 is owned.
    EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), &mission->items[1]);
    EXPECT_EQ(&ItemsManager::GetSelectedJetpackSkin(), &jetpacks->items[0]);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Selected D 2", "Selected Mission 1", "Selected J 0"}));
    EXPECT_EQ(parachutes->GetSelectedItemIndex(), -1) << "nothing owned: nothing to select";
    EXPECT_THROW(ItemsManager::GetSelectedParachuteSkin(), std::out_of_range);
}

struct MissionCase {
    const char* name;
    int circle, pass;
    int position;  // in the locked list
};

// Globals, because Counters takes no arguments and is handed over as a plain function. They keep
// their values between tests, so each test sets them before asking for a glider.
int gCircle = 0;
int gPass = 0;
ItemsManager::MissionCircleCounters Counters() {
    return {gCircle, gPass};
}

// The cases fit the position circle - pass - 1, wrapped into the length of the locked list, here
// 3. Circle 5 and pass 1 give 3, which wraps to 0; circle 0 and pass 7 give -8, which wraps to 1;
// circle 10 and pass 0 give 9, which wraps to 0. A plain % would leave negative positions
// negative.
TEST_F(ItemsManagerTest, TheNextMissionGliderFollowsTheCycleCountersThroughTheLockedList) {
    // Items 1, 2 and 4 locked.
    StorageManager::SetInt("ItemState_M0", 1);
    StorageManager::SetInt("ItemState_M3", 1);
    auto mission = MakeGroup<MissionGliderSkinsGroup>("M", 5, 0);
    Start({mission});
    ItemsManager::SetMissionCountersSource(&Counters);
    // Turns a position in the locked list into an item index: position 2 is item 4, since items 0
    // and 3 are owned.
    const int locked[] = {1, 2, 4};
    const MissionCase cases[] = {
        {"circle 5, pass 1: 3 wraps to 0", 5, 1, 0},
        {"circle 0, pass 0: -1 wraps to 2", 0, 0, 2},
        {"circle 2, pass 0", 2, 0, 1},
        {"far below zero", 0, 7, 1},
        {"far above the count", 10, 0, 0},
    };
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        gCircle = c.circle;
        gPass = c.pass;
        ASSERT_NE(ItemsManager::GetNextMissionGlider(), nullptr);
        // Asking does not advance anything: the second call still gives the same glider, as the
        // counters and the locked list are unchanged.
        EXPECT_EQ(ItemsManager::GetNextMissionGlider()->index, locked[c.position]);
    }
}

TEST_F(ItemsManagerTest, UnlockingTheNextMissionGliderStoresItsIndexAndSelectsIt) {
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 2, 1);
    auto mission = MakeGroup<MissionGliderSkinsGroup>("M", 2, 0);
    Start({gliders, mission});
    ItemsManager::SetMissionCountersSource(&Counters);
    gCircle = 0;
    gPass = 0;
    ItemEventLog log;
    ASSERT_EQ(ItemsManager::GetMissionsLockedGlidersCount(), 2);
    ItemsManager::UnlockNextMissionGlider();  // position 1 of two
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Unlocked M 1", "Selected M 1"}));
    EXPECT_EQ(ItemsManager::previousMissionsGliderIndex(), 1);
    EXPECT_EQ(&ItemsManager::GetPreviousMissionGlider(), &mission->items[1]);
    // The glider selection is shared by the groups that store gliders, so selecting M 1 clears the
    // one in G.
    EXPECT_EQ(gliders->GetSelectedItemIndex(), -1);

    Kill();
    mission = MakeGroup<MissionGliderSkinsGroup>("M", 2, 0);
    // New groups carry no state of their own, so what is checked next comes from the save.
    // Restoring a saved selection raises no event, which is why the log below holds just the new
    // unlock.
    Start({MakeGroup<GliderSkinsGroup>("G", 2, 1), mission});
    EXPECT_EQ(ItemsManager::previousMissionsGliderIndex(), 1) << "flushed by the group save after it";
    EXPECT_EQ(mission->GetSelectedItemIndex(), 1);
    ItemsManager::SetMissionCountersSource(&Counters);
    // The counters still give -1, but item 0 is now the one locked glider left, and -1 wraps to 0
    // in a list of one.
    ItemsManager::UnlockNextMissionGlider();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Unlocked M 0", "Selected M 0"}));

    // With no locked glider left the query returns null and the unlock does nothing, keeping the
    // previous index and the selection. Callers have to check for null.
    ASSERT_EQ(ItemsManager::GetNextMissionGlider(), nullptr);
    ItemsManager::UnlockNextMissionGlider();
    EXPECT_EQ(log.Take(), std::vector<std::string>{}) << "nothing left to give";
    EXPECT_EQ(ItemsManager::previousMissionsGliderIndex(), 0);
    EXPECT_EQ(mission->GetSelectedItemIndex(), 0);
}

TEST_F(ItemsManagerTest, DriverSkinsForChestsAndDailyGlidersGoThroughTheLockedOnes) {
    StorageManager::SetInt("ItemState_D1", 1);
    StorageManager::SetInt("ItemState_Daily0", 1);
    auto drivers = MakeGroup<DriverSkinsGroup>("D", 3, 1);
    auto daily = MakeGroup<DailyGliderSkinsGroup>("Daily", 3, 0);
    Start({drivers, daily});
    ItemEventLog log;
    // Item 0 is owned by default and item 1 through the save, which leaves item 2.
    EXPECT_EQ(ItemsManager::GetLockedDriverSkinsCount(), 1);
    EXPECT_EQ(&ItemsManager::GetNextDriverSkin(), &drivers->items[2]);
    ItemsManager::UnlockNextDriverSkin();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Unlocked D 2", "Selected D 2"}));
    EXPECT_EQ(ItemsManager::GetLockedDriverSkinsCount(), 0);
    // Unlike the mission gliders, an empty locked list is an error here: both the query and the
    // unlock throw, so callers check the count first.
    EXPECT_EQ(MessageOf([] { ItemsManager::GetNextDriverSkin(); }), "Driver skin index > locked skins count");
    EXPECT_EQ(MessageOf([] { ItemsManager::UnlockNextDriverSkin(); }),
              "Driver skin index > locked skins count");

    EXPECT_EQ(ItemsManager::GetDailyGlidersCount(), 3);
    EXPECT_EQ(ItemsManager::GetDailyLockedGlidersCount(), 2);
    // The argument is a position among the locked gliders, not an item index. Item 0 is owned, so
    // position 0 is item 1, and position 2 is past the end and throws.
    EXPECT_EQ(&ItemsManager::GetNextDailyGlider(0), &daily->items[1]);
    EXPECT_EQ(&ItemsManager::GetNextDailyGlider(1), &daily->items[2]);
    EXPECT_EQ(MessageOf([] { ItemsManager::GetNextDailyGlider(2); }),
              "Daily glider index > locked skins count");
}

TEST_F(ItemsManagerTest, UnlockTargetsAndDefaultsOfTheSkinGroups) {
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 2, 1);
    gliders->items[0].prefab = "Prefabs/first";
    auto jetpacks = MakeGroup<JetPackSkinsGroup>("J", 1, 1);
    auto parachutes = MakeGroup<ParachuteSkinsGroup>("P", 2, 1);
    Start({gliders, jetpacks, parachutes});
    EXPECT_EQ(ItemsManager::GetDefaultGliderSkin(), "Prefabs/first");
    EXPECT_EQ(&ItemsManager::GetDefaultJetPackSkin(), &jetpacks->items[0]);
    // The target is the first item not yet owned; item 0 is owned by default.
    EXPECT_EQ(&ItemsManager::GetUnlockInProgressGlider(), &gliders->items[1]);
    EXPECT_EQ(&ItemsManager::GetUnlockInProgressParachute(), &parachutes->items[1]);
    // The one jetpack is owned already, so there is no target and the call throws rather than
    // returning null.
    EXPECT_EQ(MessageOf([] { ItemsManager::GetUnlockInProgressJetPack(); }),
              "Try to show new jetpack when all jetpacks unlocked");
    EXPECT_EQ(MessageOf([] { ItemsManager::GetDefaultDriverSkin(); }),
              "Structure Tavrin::Application::Items::DriverSkinsGroup not found");
}

TEST_F(ItemsManagerTest, BotsFlyTheFirstGliderBeforeLevelThreeAndAnyGliderFromThen) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        // Each level gets fresh managers, and the level number is stored before they start.
        Kill();
        StorageManager::SetInt(LevelsManager::levelStorageKey, level);
        auto gliders = MakeGroup<GliderSkinsGroup>("G", 4, 1);
        Start({gliders});
        std::set<int> seen;
        // The pick is random, so the test collects many. If the four gliders are equally likely,
        // the chance of missing a given one in 200 draws is 0.75 to the power 200, about 1e-25.
        for (int i = 0; i < 200; ++i) seen.insert(ItemsManager::GetBotGliderSkin().index);
        if (level < 3)
            EXPECT_EQ(seen, std::set<int>{0});
        else
            EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "locked gliders included";
    }
}

}  // namespace
