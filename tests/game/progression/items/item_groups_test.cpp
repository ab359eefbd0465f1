/*
 * Checks item groups: which items load as owned and selected, how the next item to unlock is
 * chosen and moves on, and what reaches the disk. Groups are built in code with a name, an item
 * count and a number of items owned from the start, and the name is part of their storage keys.
 * Some tests call Load() on a lone group; others hand their groups to Start() and then follow the
 * events or the selection across groups. Kill() drops writes that were not flushed, so a value
 * found after it had been saved.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "game/progression/items/items_fixture.h"
#include "support/disk_writes.h"

namespace {

using Tavrin::Application::Items::DailyGliderSkinsGroup;
using Tavrin::Application::Items::DriverSkinsGroup;
using Tavrin::Application::Items::GliderSkin;
using Tavrin::Application::Items::GliderSkinsGroup;
using Tavrin::Application::Items::ItemState;
using Tavrin::Application::Items::JetPackSkinsGroup;
using Tavrin::Application::Items::MissionGliderSkinsGroup;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Managers::StorageManager;
using tavrin::test::ItemEventLog;
using tavrin::test::MakeGroup;

using ItemGroupsTest = tavrin::test::ItemsTest;

std::vector<int> Unlocked(DriverSkinsGroup& group) {
    std::vector<int> indexes;
    for (auto* item : group.GetUnlockedItems()) indexes.push_back(item->index);
    return indexes;
}

// The pairs in stored are put in the store before Load(). A selected of -1 means no selection, and
// GetSelectedItem() must then be null.
struct LoadCase {
    const char* name;
    int count;
    int defaultCount;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<int> unlocked;
    int selected;
};

// With no stored selection the group selects item 0 if it is owned, or nothing when no item is. A
// stored -1 is different from a missing key and stays unselected. A stored index past the list,
// such as 5 or 3 with three items, also gives -1 and does not fall back to item 0. The index is
// not checked against ownership: item 2 is selected while item 0 alone is unlocked.
TEST_F(ItemGroupsTest, LoadOwnsTheDefaultItemsAndReadsTheStoredSelection) {
    const LoadCase cases[] = {
        {"nothing stored, two owned from the start", 4, 2, {}, {0, 1}, 0},
        {"nothing owned from the start selects nothing", 4, 0, {}, {}, -1},
        {"a stored lock never relocks a default item",
         3,
         1,
         {{"ItemState_D0", 0}, {"ItemState_D2", 1}},
         {0, 2},
         0},
        {"the stored selection", 3, 1, {{"DCurrentIndex", 2}}, {0}, 2},
        {"a stored unselection", 3, 1, {{"DCurrentIndex", -1}}, {0}, -1},
        {"a selection beyond a list that lost items", 3, 1, {{"DCurrentIndex", 5}}, {0}, -1},
        {"one past the last item", 3, 1, {{"DCurrentIndex", 3}}, {0}, -1},
        {"an empty group", 0, 2, {{"DCurrentIndex", 1}}, {}, -1},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the keys of earlier cases would still be read: ItemState_D2 = 1 from the
        // third would unlock item 2 in the fourth.
        Kill();
        for (const auto& [key, value] : c.stored) StorageManager::SetInt(key, value);
        auto group = MakeGroup<DriverSkinsGroup>("D", c.count, c.defaultCount);
        group->Load();
        EXPECT_EQ(Unlocked(*group), c.unlocked);
        EXPECT_EQ(group->GetSelectedItemIndex(), c.selected);
        if (c.selected >= 0) {
            ASSERT_NE(group->GetSelectedItem(), nullptr);
            EXPECT_EQ(group->GetSelectedItem()->index, c.selected);
        } else {
            EXPECT_EQ(group->GetSelectedItem(), nullptr);
        }
    }
}

// Item keys are the group name followed directly by the index, so a name ending in a digit is
// ambiguous: ItemState_Skins1 with index 1 is also the key of item 11 in a group named Skins.
TEST_F(ItemGroupsTest, GroupNamesWhoseKeysCouldCollideAreRejectedNamingTheGroup) {
    for (const char* name : {"Skins1", "A0", ""}) {
        SCOPED_TRACE(name);
        auto group = MakeGroup<DriverSkinsGroup>(name, 2, 1);
        try {
            group->Load();
            ADD_FAILURE() << "loaded";
        } catch (const Tavrin::Exception& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(name) + "\""), std::string::npos)
                << error.what();
        }
    }
    EXPECT_NO_THROW(MakeGroup<DriverSkinsGroup>("Skins1a", 2, 1)->Load());
}

TEST_F(ItemGroupsTest, IndexOperationsOutsideTheListFail) {
    auto group = MakeGroup<DriverSkinsGroup>("D", 2, 1);
    Start({group});
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(group->GetItem(index), std::out_of_range);
        EXPECT_THROW(group->GetSimpleItem(index), std::out_of_range);
        EXPECT_THROW(group->UnlockItem(index), std::out_of_range);
        EXPECT_THROW(group->SelectItem(index), std::out_of_range);
        EXPECT_THROW(group->RejectItem(index), std::out_of_range);
    }
    EXPECT_THROW(group->items[0].GetPrefab(), std::logic_error) << "a rider skin has no vehicle template";
}

struct ProgressCase {
    const char* name;
    float start, end, current, add;
    float expectedCurrent, expectedPrevious;
    bool available;
};

TEST_F(ItemGroupsTest, ProgressClampsIntoItsRangeAndTrailsThePreviousValue) {
    const ProgressCase cases[] = {
        {"inside the range", 0.f, 1.f, 0.2f, 0.3f, 0.5f, 0.2f, false},
        {"past the end clamps", 0.f, 1.f, 0.9f, 0.34f, 1.f, 0.9f, true},
        {"exactly the end", 0.f, 1.f, 0.5f, 0.5f, 1.f, 0.5f, true},
        {"just below the end", 0.f, 1.f, 0.5f, 0.4999f, 0.9999f, 0.5f, false},
        {"below the start clamps", 0.25f, 2.f, 0.5f, -1.f, 0.25f, 0.5f, false},
        {"an empty range is complete", 1.f, 1.f, 1.f, 0.f, 1.f, 1.f, true},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        GliderSkin item;
        item.startProgress = c.start;
        item.endProgress = c.end;
        item.currentUnlockProgress = item.previousUnlockProgress = c.current;
        item.AddProgress(c.add);
        EXPECT_FLOAT_EQ(item.GetCurrentUnlockProgress(), c.expectedCurrent);
        EXPECT_FLOAT_EQ(item.GetPreviousUnlockProgress(), c.expectedPrevious);
        EXPECT_EQ(item.IsUnlockAvailable(), c.available);
        // Brings the previous value to the current one, not the other way round.
        item.RewindProgress();
        EXPECT_FLOAT_EQ(item.GetPreviousUnlockProgress(), c.expectedCurrent);
    }
}

TEST_F(ItemGroupsTest, AProgressGroupWithAReversedRangeFailsAtLoad) {
    auto group = MakeGroup<GliderSkinsGroup>("G", 2, 1);
    // Item 0, owned from the start, is left as it was made; one bad range among the items is
    // enough to fail the whole load.
    group->items[1].startProgress = 2.f;
    EXPECT_THROW(group->Load(), Tavrin::Exception);
}

// Items 0-1 owned, 2-4 locked, the target on 2; every step names the target it leaves and the
// events it raises.
TEST_F(ItemGroupsTest, TheUnlockTargetMovesOnAndWrapsRoundToRejectedItems) {
    StorageManager::SetInt("unlockedItemIndexG", 2);
    auto group = MakeGroup<GliderSkinsGroup>("G", 5, 2);
    Start({group});
    ItemEventLog log;
    ASSERT_EQ(group->GetCurrentUnlockedSkinIndex(), 2);

    struct Step {
        const char* name;
        bool unlock;  // else reject
        int target;
        std::vector<std::string> events;
    };
    // The search goes on from the item just left to the next locked one and starts over at the
    // end: after rejecting 4, items 0 to 2 are owned, so it comes back to 3. A rejected item stays
    // locked and can be the target again; with all five unlocked the target is -1.
    const Step steps[] = {
        {"unlock 2", true, 3, {"Unlocked G 2", "Selected G 2"}},
        {"reject 3", false, 4, {"Rejected G 3"}},
        {"reject 4 wraps to 3", false, 3, {"Rejected G 4"}},
        {"unlock 3", true, 4, {"Unlocked G 3", "Selected G 3"}},
        {"unlock 4 leaves none", true, -1, {"Unlocked G 4", "Selected G 4"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Read before the step, because unlocking or rejecting moves the target and the checks
        // below need the item that was left.
        const int before = group->GetCurrentUnlockedSkinIndex();
        group->AddProgressToCurrent(0.5f);
        if (step.unlock)
            group->UnlockCurrentUnlockedItem(true);
        else
            group->RejectCurrentUnlockedItem();
        EXPECT_EQ(group->GetCurrentUnlockedSkinIndex(), step.target);
        // The default of -7 stands for a missing key, as -1 is a real value here: no target left.
        EXPECT_EQ(StorageManager::GetInt("unlockedItemIndexG", -7), step.target);
        EXPECT_EQ(log.Take(), step.events);
        const auto& left = group->items[static_cast<std::size_t>(before)];
        EXPECT_EQ(left.state, step.unlock ? ItemState::Unlocked : ItemState::Locked);
        if (!step.unlock) {
            EXPECT_FLOAT_EQ(left.GetCurrentUnlockProgress(), 0.f);
            EXPECT_FLOAT_EQ(StorageManager::GetFloat(left.currentUnlockProgressStorageKey(), -1.f), 0.f)
                << "a rejected item is stored at 0, not at its start";
        }
    }
    EXPECT_FALSE(group->IsUnlockInProgress());
    EXPECT_FALSE(group->IsCurrentUnlockAvailable());
    // Without a target, adding progress is ignored, while unlocking and rejecting throw.
    group->AddProgressToCurrent(1.f);
    EXPECT_THROW(group->UnlockCurrentUnlockedItem(true), Tavrin::Exception);
    EXPECT_THROW(group->RejectCurrentUnlockedItem(), Tavrin::Exception);
    EXPECT_EQ(log.Take(), std::vector<std::string>{});
}

TEST_F(ItemGroupsTest, AStoredTargetOutsideTheListIsSearchedAnew) {
    struct Case {
        int stored;  // -2: nothing stored
        int target;
    };
    // A stored target must name an item in the list to be kept: 3 is the last of four and stays, 4
    // is one past it. The other cases search from the start and find item 1, the first that is not
    // owned, and even a stored -1 is not taken as final.
    for (const Case c : {Case{-2, 1}, Case{-1, 1}, Case{3, 3}, Case{4, 1}, Case{40, 1}}) {
        SCOPED_TRACE(c.stored);
        Kill();
        if (c.stored != -2) StorageManager::SetInt("unlockedItemIndexG", c.stored);
        auto group = MakeGroup<GliderSkinsGroup>("G", 4, 1);
        group->Load();
        EXPECT_EQ(group->GetCurrentUnlockedSkinIndex(), c.target);
        ASSERT_NE(group->GetCurrentUnlockedItem(), nullptr);
        EXPECT_EQ(group->GetCurrentUnlockedItem()->index, c.target);
    }
    Kill();
    StorageManager::SetInt("unlockedItemIndexG", 1);
    auto owned = MakeGroup<GliderSkinsGroup>("G", 2, 2);
    owned->Load();
    EXPECT_EQ(owned->GetCurrentUnlockedSkinIndex(), -1) << "the stored target is owned now, nothing left";
    EXPECT_EQ(owned->GetCurrentUnlockedItem(), nullptr);
}

TEST_F(ItemGroupsTest, OneSelectionPerItemTypeAcrossGroups) {
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 3, 1);
    auto daily = MakeGroup<DailyGliderSkinsGroup>("Daily", 2, 0);
    auto mission = MakeGroup<MissionGliderSkinsGroup>("Mission", 2, 0);
    auto jetpacks = MakeGroup<JetPackSkinsGroup>("J", 2, 1);
    Start({gliders, daily, mission, jetpacks});
    ItemEventLog log;

    daily->UnlockItem(1);
    daily->SelectItem(1);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Unlocked Daily 1", "Selected Daily 1"}));
    // Selecting clears the other groups of glider skins without an event for them, as the log
    // above shows.
    EXPECT_EQ(gliders->GetSelectedItemIndex(), -1);
    EXPECT_EQ(mission->GetSelectedItemIndex(), -1);
    EXPECT_EQ(jetpacks->GetSelectedItemIndex(), 0) << "another item type keeps its selection";
    EXPECT_EQ(StorageManager::GetInt("GCurrentIndex", 7), -1);
    EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), &daily->items[1]);

    gliders->SelectItem(0);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Selected G 0"});
    EXPECT_EQ(daily->GetSelectedItemIndex(), -1);
    EXPECT_EQ(&ItemsManager::GetSelectedGliderSkin(), &gliders->items[0]);

    // Clearing the selection raises nothing and leaves no glider selected in any group, the state
    // in which the lookup throws.
    gliders->UnselectItem();
    EXPECT_EQ(log.Take(), std::vector<std::string>{});
    try {
        ItemsManager::GetSelectedGliderSkin();
        ADD_FAILURE() << "found a glider";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(), "Selected item " + Tavrin::TypeName(typeid(GliderSkin)) + " not found");
    }
    EXPECT_EQ(&ItemsManager::GetSelectedJetpackSkin(), &jetpacks->items[0]);
}

// A selection and the other groups' cleared ones are one write: a kill can leave the old glider
// worn or the new one, never two gliders worn at once.
TEST_F(ItemGroupsTest, ASelectionAcrossGroupsReachesTheDiskInOneWrite) {
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 3, 2);
    auto daily = MakeGroup<DailyGliderSkinsGroup>("Daily", 2, 1);
    Start({gliders, daily});
    gliders->SelectItem(1);
    const std::vector<std::string> keys = {"GCurrentIndex", "DailyCurrentIndex"};
    struct Step {
        DailyGliderSkinsGroup* daily;  // the group that selects: the daily one, else the store's
        int index;
        int worn, dailyWorn;
    };
    for (const Step& step : {Step{daily.get(), 0, -1, 0}, Step{nullptr, 1, 1, -1}}) {
        SCOPED_TRACE(step.daily ? "a daily glider" : "a store glider");
        // Flushes what is pending first, so the snapshot below is the state the step starts from
        // and the watched writes are the step's own.
        ASSERT_TRUE(StorageManager::Save());
        const tavrin::test::SavedInts before = tavrin::test::SavedOnDisk(keys);
        tavrin::test::DiskWrites writes(keys);
        if (step.daily)
            step.daily->SelectItem(step.index);
        else
            gliders->SelectItem(step.index);
        writes.ExpectAllOrNothing(before,
                                  {{"GCurrentIndex", step.worn}, {"DailyCurrentIndex", step.dailyWorn}});
    }
}

TEST_F(ItemGroupsTest, UnlockingAnOwnedItemRaisesTheEventAgainAndRejectingChangesNothing) {
    auto drivers = MakeGroup<DriverSkinsGroup>("D", 3, 1);
    Start({drivers});
    ItemEventLog log;
    drivers->UnlockItem(0);
    drivers->UnlockItem(0);
    // Item 2 was still locked, so rejecting it raises the event with no state to change.
    drivers->RejectItem(2);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Unlocked D 0", "Unlocked D 0", "Rejected D 2"}));
    EXPECT_EQ(drivers->items[2].state, ItemState::Locked);
}

// Events come after the save, so a handler reading the store sees the change.
TEST_F(ItemGroupsTest, HandlersSeeTheSavedStateAndTheFlushedStoreSurvivesAKill) {
    auto drivers = MakeGroup<DriverSkinsGroup>("D", 3, 1);
    Start({drivers});
    std::vector<int> seen;
    // Runs inside SelectItem(), so it records what the store holds at the moment the event is
    // raised: 1 for the unlocked state of item 2, and 2 for the selected index.
    auto onSelected = Tavrin::Events::ItemSelected.Add([&](const Tavrin::ItemData&) {
        seen.push_back(StorageManager::GetInt("ItemState_D2", -1));
        seen.push_back(StorageManager::GetInt("DCurrentIndex", -1));
    });
    drivers->UnlockItem(2);
    drivers->SelectItem(2);
    Tavrin::Events::ItemSelected -= onSelected;
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    Kill();
    auto reloaded = MakeGroup<DriverSkinsGroup>("D", 3, 1);
    Start({reloaded});
    EXPECT_EQ(reloaded->items[2].state, ItemState::Unlocked);
    EXPECT_EQ(reloaded->GetSelectedItemIndex(), 2);
}

// Progress is written but not flushed: a kill before the next group save loses it.
TEST_F(ItemGroupsTest, ProgressReachesTheDiskWithTheNextGroupSave) {
    auto gliders = MakeGroup<GliderSkinsGroup>("G", 3, 1);
    Start({gliders});
    gliders->AddProgressToCurrent(0.4f);
    // The store already answers with the new value although it is not on disk yet. Item 1 is the
    // target, as the first one not owned.
    EXPECT_FLOAT_EQ(StorageManager::GetFloat("unlockProgressG1", -1.f), 0.4f);
    Kill();
    gliders = MakeGroup<GliderSkinsGroup>("G", 3, 1);
    Start({gliders});
    EXPECT_FLOAT_EQ(gliders->GetCurrentUnlockProgress(), 0.f) << "lost with the kill";

    gliders->AddProgressToCurrent(0.4f);
    gliders->Save();
    Kill();
    gliders = MakeGroup<GliderSkinsGroup>("G", 3, 1);
    Start({gliders});
    EXPECT_EQ(gliders->GetCurrentUnlockedSkinIndex(), 1);
    EXPECT_FLOAT_EQ(gliders->GetCurrentUnlockProgress(), 0.4f);
    // The previous value comes back equal to the current one, 0.4 and not 0, so a load shows no
    // progress as newly gained.
    EXPECT_FLOAT_EQ(gliders->GetPreviousUnlockProgress(), 0.4f);
}

}  // namespace
