/*
 * Covers how skins are earned and offered: a won level adds progress to the current targets, a
 * target can be taken or declined, one free unlock can be used up, and a parachute may be offered
 * after a win. StartAll registers the groups, sets the progress rates, then starts the unlock
 * manager. From there the tests raise level events or unlock items directly and read the outcome
 * from the groups and the manager. Kill followed by StartAll checks what reached the save.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/items_fixture.h"
#include "game/progression/items/skin_unlock_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace {

using Tavrin::Application::Items::BaseGroup;
using Tavrin::Application::Items::DailyGliderSkinsGroup;
using Tavrin::Application::Items::DriverSkinsGroup;
using Tavrin::Application::Items::GliderSkin;
using Tavrin::Application::Items::GliderSkinsGroup;
using Tavrin::Application::Items::JetPackSkinsGroup;
using Tavrin::Application::Items::MissionGliderSkinsGroup;
using Tavrin::Application::Items::ParachuteSkinsGroup;
using Tavrin::Application::Managers::SettingsManager;
using Tavrin::Application::Managers::SkinUnlockManager;
using Tavrin::Managers::StorageManager;
using tavrin::test::ItemEventLog;
using tavrin::test::MakeGroup;

class SkinUnlockManagerTest : public tavrin::test::ItemsTest {
  protected:
    // One group of each kind, two items each, the first owned; the managers started.
    void StartAll() {
        gliders = MakeGroup<GliderSkinsGroup>("G", 2, 1);
        jetpacks = MakeGroup<JetPackSkinsGroup>("J", 2, 1);
        parachutes = MakeGroup<ParachuteSkinsGroup>("P", 2, 1);
        // A default count of 0: the daily and mission groups start with no glider owned.
        daily = MakeGroup<DailyGliderSkinsGroup>("Daily", 2, 0);
        mission = MakeGroup<MissionGliderSkinsGroup>("Mission", 2, 0);
        drivers = MakeGroup<DriverSkinsGroup>("D", 2, 1);
        Start({gliders, jetpacks, parachutes, daily, mission, drivers});
        // A reference to the live settings, so the values below take effect in place. They are
        // fixed here to keep the sums in the tests independent of the shipped numbers.
        Tavrin::Application::Settings::Application& settings = SettingsManager::settings();
        settings.gliderUnlockProgressPerFinish = 0.34f;
        settings.jetpackUnlockProgressPerFinish = 0.5f;
        settings.isFreeUnlockEnabled = true;
        // Comes last, when the groups and the settings it works with are in place.
        SkinUnlockManager<>::EnsureInitialized();
    }

    std::shared_ptr<GliderSkinsGroup> gliders;
    std::shared_ptr<JetPackSkinsGroup> jetpacks;
    std::shared_ptr<ParachuteSkinsGroup> parachutes;
    std::shared_ptr<DailyGliderSkinsGroup> daily;
    std::shared_ptr<MissionGliderSkinsGroup> mission;
    std::shared_ptr<DriverSkinsGroup> drivers;
};

TEST_F(SkinUnlockManagerTest, AWonLevelAddsProgressToTheGliderAndJetpackTargetsOnly) {
    StartAll();
    gliders->AddProgressToCurrent(0.9f);
    // Zeroed so that a parachute can't be the one that is available; the glider at 0.9 is still
    // short of the full 1.
    parachutes->items[1].currentUnlockProgress = 0.f;
    EXPECT_FALSE(SkinUnlockManager<>::IsAnyUnlockAvailable());

    // The glider goes from 0.9 by 0.34 to 1.24, which is cut to 1; the jetpack goes from 0 to 0.5.
    // The previous value keeps the progress from before the win.
    Tavrin::Events::LevelSucceed.Call(4, 0);
    EXPECT_FLOAT_EQ(gliders->GetCurrentUnlockProgress(), 1.f) << "clamped at the end";
    EXPECT_FLOAT_EQ(gliders->GetPreviousUnlockProgress(), 0.9f);
    EXPECT_FLOAT_EQ(jetpacks->GetCurrentUnlockProgress(), 0.5f);
    EXPECT_FLOAT_EQ(parachutes->GetCurrentUnlockProgress(), 0.f);
    EXPECT_TRUE(SkinUnlockManager<>::IsAnyUnlockAvailable());
    EXPECT_TRUE(SkinUnlockManager<GliderSkin>::IsUnlockAvailable());

    Tavrin::Events::LevelFailed.Call(5, 0);
    EXPECT_FLOAT_EQ(jetpacks->GetCurrentUnlockProgress(), 0.5f) << "a lost level adds nothing";

    // Brings the previous value up to the current one and leaves the current one alone.
    SkinUnlockManager<>::RewindProgress();
    EXPECT_FLOAT_EQ(gliders->GetPreviousUnlockProgress(), 1.f);
    EXPECT_FLOAT_EQ(jetpacks->GetPreviousUnlockProgress(), 0.5f);
}

TEST_F(SkinUnlockManagerTest, TakingOrDecliningTheTargetThroughTheFacade) {
    StartAll();
    ItemEventLog log;
    using Gliders = SkinUnlockManager<GliderSkin>;
    EXPECT_EQ(&Gliders::GetGroup(), gliders.get());
    // In progress means that a locked target exists, even at zero progress; started needs progress
    // above zero.
    EXPECT_TRUE(Gliders::IsUnlockInProgress());
    EXPECT_FALSE(Gliders::IsUnlockProgressStarted());
    Gliders::RejectCurrentUnlocked();
    EXPECT_EQ(log.Take(), std::vector<std::string>{"Rejected G 1"});
    EXPECT_EQ(Gliders::GetCurrentUnlockedIndex(), 1) << "the only locked glider comes round again";

    gliders->AddProgressToCurrent(0.2f);
    EXPECT_TRUE(Gliders::IsUnlockProgressStarted());
    EXPECT_FLOAT_EQ(Gliders::GetCurrentUnlockProgress(), 0.2f);
    // Taking the target unlocks it and then selects it, in that order. It was the last locked
    // glider, so no target remains and both queries below turn false.
    Gliders::UnlockCurrentUnlocked();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Unlocked G 1", "Selected G 1"}));
    EXPECT_FALSE(Gliders::IsUnlockInProgress());
    EXPECT_FALSE(Gliders::IsUnlockAvailable());
}

// Any unlock in the glider or jetpack group uses the one free unlock up, whoever paid for it.
TEST_F(SkinUnlockManagerTest, OnlyUnlocksOfTheProgressGlidersAndJetpacksUseTheFreeUnlockUp) {
    struct Case {
        const char* group;
        bool usesItUp;
    };
    for (const Case c : {Case{"Daily", false}, Case{"Mission", false}, Case{"P", false}, Case{"D", false},
                         Case{"G", true}, Case{"J", true}}) {
        SCOPED_TRACE(c.group);
        // Drops the managers of the case before, so that each case starts from the save alone.
        Kill();
        StartAll();
        ASSERT_TRUE(SkinUnlockManager<>::IsFreeSkinUnlockAvailable());
        // Unlocks through the group and not through the facade, so the manager has to notice an
        // unlock it did not start. Item 1 is the locked one in each of these groups.
        Tavrin::Application::Managers::ItemsManager::GetGroup(c.group).UnlockItem(1);
        EXPECT_EQ(SkinUnlockManager<>::IsFreeSkinUnlockAvailable(), !c.usesItUp);
        // Nothing here saves explicitly, so the same answer after a kill means the unlock itself
        // flushed the mark.
        Kill();
        StartAll();
        EXPECT_EQ(SkinUnlockManager<>::IsFreeSkinUnlockAvailable(), !c.usesItUp) << "flushed at once";
        // The save lasts across the cases, so the mark is cleared for the next one. Without the
        // Save the removal would be lost in the next Kill.
        StorageManager::Remove(SkinUnlockManager<>::freeSkinUnlockStorageKey);
        StorageManager::Save();
    }
    SettingsManager::settings().isFreeUnlockEnabled = false;
    EXPECT_FALSE(SkinUnlockManager<>::IsFreeSkinUnlockAvailable());
}

// Asked on entering the menu: the level just won leads to one that asks for the offer, and the
// parachute target is complete.
TEST_F(SkinUnlockManagerTest, TheParachuteOfferFollowsAWonLevelThatAsksForIt) {
    struct Case {
        const char* name;
        bool won;
        float parachuteProgress;
        bool offered;
    };
    // Both conditions must hold: each of the two refused cases takes away just one of them.
    for (const Case c : {Case{"won, complete", true, 1.f, true}, Case{"lost, complete", false, 1.f, false},
                         Case{"won, incomplete", true, 0.5f, false}}) {
        SCOPED_TRACE(c.name);
        Kill();
        TavrinTests::Files files;
        tavrin::test::AddPack(files, 1, {3});
        for (const char* level : {"level.1", "level.2"}) {
            std::string& text = files[std::string("Locations/pack.001/L0/") + level + ".json"];
            // Position 1 is right after the opening brace, so the flag becomes the first member
            // and its trailing comma joins it to the rest. The level text must already hold an
            // object with a member; on an empty text insert would throw.
            text.insert(1, R"("isUnlockNeeded": true, )");
        }
        Open(files, false);
        // Qualified because the Start that takes groups hides the one of LevelsTest. The levels
        // are started before the items.
        LevelsTest::Start();
        StartAll();
        // Sets the progress of the locked target directly, so the outcome does not depend on what
        // a win adds.
        parachutes->items[1].currentUnlockProgress = c.parachuteProgress;
        using Tavrin::Application::Managers::LevelsManager;
        using Tavrin::Application::Managers::StatesManager;
        // The game state is entered before the level is ended, as in play.
        StatesManager::ChangeGlobalState<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
        if (c.won)
            LevelsManager::PerformLevelSucceed();
        else
            LevelsManager::PerformLevelFailed();
        // The offer is asked for after the reset, so the result of the level has to outlast it.
        Tavrin::Events::RequestReset();
        EXPECT_EQ(SkinUnlockManager<>::IsUnlockParachuteNeeded(), c.offered);
    }
}

}  // namespace
