/*
 * Drives the missions popup and the menu's drawer button with taps, the back key and timed steps,
 * then compares what the scene shows with what the missions and currency managers hold. The base
 * fixture registers types and assets, optionally changes the missions config, starts the managers
 * and enters the menu; the derived fixtures reuse that sequence. Tests put missions into the
 * wanted state directly on the manager, mostly before opening the popup, and afterwards reach
 * scene objects by path. The lengths given to Step matter, since they place a check before, during
 * or after an animation. The managers are reached through static calls, so tests that loop over
 * cases call Restart before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controllers/back_button.h"
#include "framework/directors/director.h"
#include "framework/managers/pools_manager.h"
#include "framework/templates/component_types.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "game/progression/missions/startup.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/controllers/rendered_scene.h"
#include "game/ui/panels/holder/holder_button.h"
#include "game/ui/panels/menu/menu_buttons.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/popups/missions/missions.h"
#include "game/ui/popups/missions/missions_element.h"
#include "game/ui/popups/missions/missions_elements.h"
#include "game/ui/previews/registration.h"

namespace {

using Tavrin::Application::Entities::BaseMissionsElement;
using Tavrin::Application::Entities::HolderButton;
using Tavrin::Application::Entities::MissionsElementState;
using Tavrin::Application::Managers::BaseMission;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::MissionsManager;
using Tavrin::Application::Managers::MissionWithCoinReward;

// Root of the popup's object paths in the scene. It differs from "Missions", the name that
// ShowPopup takes and popup() reports.
constexpr const char* kPopup = "missions";
constexpr const char* kHolder = "menu_buttons/holder/button";

// The shipped interface with the missions popup and the menu buttons over the shipped missions,
// the state handlers bound as start-up binds them. The other popups the menu reaches are stand-ins.
class MissionsPopupTest : public tavrin::test::FlowScene {
  protected:
    void SetUp() override {
        // Both flags are set ahead of the base SetUp, since a later change could not affect what
        // it does.
        startApplication = false;
        linkPopupStandIns = false;
        FlowScene::SetUp();
        // Missions is absent from this list because the real popup is added below. DailyRewards
        // has to be here for the drawer test, which opens it and reads its name back.
        for (std::string_view popup : {"DailyRewards", "UnlockParachute", "Chest"}) LinkStandIn(popup);
        using Tavrin::Templates::ComponentTypes;
        // Registration happens only when the lookup finds nothing, so types left registered by an
        // earlier test in the same process are not registered twice. The two checks below work the
        // same way.
        if (!ComponentTypes::Find("Tavrin.Application.Panels.MenuButtons"))
            Tavrin::Application::Entities::RegisterMenuTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Popups.Missions"))
            Tavrin::Application::Entities::RegisterMissionsTypes();
        if (!ComponentTypes::Find("Tavrin.Application.Entities.RendererPreview"))
            Tavrin::Application::Entities::RegisterPreviewTypes();
        // Assets are registered before anything asks for them: the config is loaded by path just
        // below.
        Tavrin::Application::Items::RegisterDataAssets();
        Tavrin::Application::Progression::RegisterMissionAssets();
        Tavrin::Directors::Director::CreateInstance();
        // A config of more missions a day, on the store's one copy of the asset.
        if (activeMissions > 0)
            std::dynamic_pointer_cast<Tavrin::Application::Managers::MissionsConfig>(
                Tavrin::DataAssets::Load(MissionsManager::pathToConfig))
                ->activeMissionsCount = activeMissions;
        // Comes after the config change, so the day's list is made with the new count. With
        // activeMissions at 5 the manager then holds five missions, which the long-day test
        // asserts first.
        MissionsManager::EnsureInitialized();
        // The filter picks presentations by entity class, letting in only the missions popup and
        // the menu buttons.
        AddPresentationsAndStart([](const auto& prefab) {
            const std::string kind = prefab->EntityClass();
            return kind == "Tavrin.Application.Popups.Missions" ||
                   kind == "Tavrin.Application.Panels.MenuButtons";
        });
        EnterMenu();
    }

    // Also used to come back from the Game phase, so it has to work on a state machine that has
    // already run, not just at first start.
    static void EnterMenu() {
        using Tavrin::Application::Managers::StatesManager;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        Step(0.5f);
    }
    // The 0.6 seconds bring the popup fully in, yet end before the progress bars start to run. A
    // test can therefore read a bar's starting text straight after this call.
    static void Open() {
        machine().ShowPopup("Missions");
        Step(0.6f);
    }
    // Looks the mission up in the current list on each call, so once the day is replaced the same
    // index gives the new day's mission. An index past the end throws from at().
    static BaseMission& Mission(int i) { return *MissionsManager::GetActiveMissions().at(i); }
    // RowPath(1) gives "missions/foreground/mission1". The master's row is not numbered and has
    // its own path, "foreground/master".
    static std::string RowPath(int i) {
        return std::string(kPopup) + "/foreground/mission" + std::to_string(i);
    }
    // Null when the path finds no object. The row is looked up afresh each time, which matters
    // once the day is replaced and its rows are remade.
    BaseMissionsElement* Row(int i) const {
        engine::SceneObject* object = Find(RowPath(i));
        return object ? object->GetComponent<BaseMissionsElement>() : nullptr;
    }
    // An object counts as active only if its parents are active too. A path that finds nothing
    // also gives false, so a false answer does not show that the object exists.
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->activeInHierarchy();
    }
    // Every active mission claimed; the master becomes ready.
    static void ClaimAll() {
        // Works on the missions directly, without the popup: finishing makes a mission ready,
        // completing it then marks it claimed. Called before Open, it leaves no mission row with a
        // claim waiting.
        for (BaseMission* mission : MissionsManager::GetActiveMissions()) {
            mission->FinishMission();
            mission->CompleteMission();
        }
    }
    // A tap on the screen's corner, outside the popup's body.
    static void TapOutside() {
        // Press and release each get a frame of their own, so the input is handled as two separate
        // events in order.
        const glm::vec2 corner(5.f, 5.f);
        engine::Input::PushPointer(engine::PointerEvent::Type::Down, corner);
        Frame();
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, corner);
        Frame();
    }
    // Every mission glider owned: the next day's master pays coins.
    static void OwnEveryMissionGlider() {
        using Tavrin::Application::Managers::ItemsManager;
        auto& gliders = ItemsManager::GetGroup<Tavrin::Application::Items::MissionGliderSkinsGroup>();
        for (int i = 0; i < static_cast<int>(gliders.GetAllItems().size()); ++i) gliders.UnlockItem(i);
        // The master's kind is settled when the list is made, so the unlocking has to come first.
        // Missions fetched before this call belong to the previous day.
        MissionsManager::CreateNewActiveMissionsList();
    }
    // Unlike Row and Active, this has no answer for a missing object: the path must exist and its
    // object must carry a Node. TextOf and ScreenRect likewise need the component they read.
    float ScaleOf(std::string_view path) const {
        return Find(path)->GetComponent<Tavrin::Entities::Node>()->GetScaleX();
    }
    std::string TextOf(std::string_view path) const {
        return Find(path)->GetComponent<Tavrin::Entities::Text>()->GetText();
    }
    // The object's corners on the screen: bottom left, top right.
    std::pair<glm::vec2, glm::vec2> ScreenRect(std::string_view path) const {
        glm::vec3 corners[4];
        Find(path)->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        // Two opposite corners are enough to describe an upright rectangle; the depth is dropped.
        return {glm::vec2(corners[0]), glm::vec2(corners[2])};
    }

    // Set before SetUp: missions a day, 0 for the shipped config.
    int activeMissions = 0;
};

// A fixture of its own because the count has to be known before the base SetUp writes the config,
// and a test's body runs only after SetUp has finished.
class MissionsPopupLongDayTest : public MissionsPopupTest {
  protected:
    void SetUp() override {
        activeMissions = 5;
        MissionsPopupTest::SetUp();
    }
};

// A day of five missions, every one ready: the rows are drawn smaller to fit the body, each claim
// is on the screen and takes its tap, the back key waits like the close button, and once all are
// claimed the popup closes by either.
TEST_F(MissionsPopupLongDayTest, EveryRowOfALongDayFitsAndItsClaimsLeadToTheClose) {
    // Proves that the changed config reached the manager; without it the loops over five rows
    // would mean nothing.
    ASSERT_EQ(MissionsManager::GetActiveMissions().size(), 5u);
    for (BaseMission* mission : MissionsManager::GetActiveMissions()) mission->FinishMission();
    Open();
    // Long enough for the bars to run full and the rows to change from progress to claim.
    Step(2.5f);
    const auto [low, high] = ScreenRect(std::string(kPopup) + "/foreground/rows");
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto [bottom, top] = ScreenRect(RowPath(i));
        // Screen y grows upwards, so a row's bottom must not lie below the body's bottom nor its
        // top above the body's top. The half unit absorbs rounding from the scaling.
        EXPECT_GE(bottom.y, low.y - 0.5f) << "within the body";
        EXPECT_LE(top.y, high.y + 0.5f);
        ASSERT_EQ(Row(i)->state(), MissionsElementState::Claim);
    }
    // The refused press must also leave the popup open, which the next line checks.
    EXPECT_FALSE(Tavrin::Controllers::BackButton::Press()) << "not while a claim waits";
    EXPECT_EQ(popup(), "Missions");
    for (int i = 0; i < 5; ++i) {
        // Checked on the mission rather than the row, so a tap that landed on a neighbouring row
        // would be noticed.
        Tap(RowPath(i) + "/claim/claim");
        EXPECT_TRUE(Mission(i).IsMissionCompleted()) << "row " << i << " took its tap";
    }
    // Gives the close button time to come back. The fifth claim has made the master ready as well,
    // but a ready master does not hold the popup open.
    Step(1.f);
    EXPECT_TRUE(Tappable(std::string(kPopup) + "/foreground/close"));
    EXPECT_TRUE(Tavrin::Controllers::BackButton::Press());
    Step(0.5f);
    EXPECT_EQ(popup(), "null");
}

TEST_F(MissionsPopupTest, RowsFollowTheMissionsOfTheDay) {
    const std::size_t count = MissionsManager::GetActiveMissions().size();
    // The stacking check compares neighbours and needs two rows. It takes positions as row
    // centres: a row's y plus half its height must stay below the previous row's y minus half its
    // height.
    ASSERT_GE(count, 2u);
    Open();
    ASSERT_EQ(popup(), "Missions");
    EXPECT_TRUE(Active(std::string(kPopup) + "/foreground/master")) << "the master has its large row";
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Row(static_cast<int>(i)), nullptr);
        // Addresses are compared, so the row must hold the manager's own mission object and not an
        // equal copy.
        EXPECT_EQ(Row(static_cast<int>(i))->GetBaseMission(), &Mission(static_cast<int>(i)));
        EXPECT_EQ(Row(static_cast<int>(i))->state(), MissionsElementState::InProgress);
        EXPECT_EQ(TextOf(RowPath(static_cast<int>(i)) + "/inProgress/textDescription"),
                  Mission(static_cast<int>(i)).GetDescription());
    }
    // Stacked down the body without overlapping.
    for (std::size_t i = 1; i < count; ++i)
        EXPECT_LT(Row(static_cast<int>(i))->GetLocalPositionY() + Row(static_cast<int>(i))->GetHeight() / 2,
                  Row(static_cast<int>(i) - 1)->GetLocalPositionY() -
                      Row(static_cast<int>(i) - 1)->GetHeight() / 2);
    // Opening by hand counts as the day's showing.
    EXPECT_FALSE(MissionsManager::IsAutoShowNeeded());
    // Closed, the rows go back to their pools.
    Tap(std::string(kPopup) + "/foreground/close");
    // Lets the closing finish before the pools are read.
    Step(0.5f);
    EXPECT_EQ(popup(), "null");
    EXPECT_TRUE(Tavrin::Managers::PoolsManager::GetPoolsActiveElements<BaseMissionsElement>().empty());
}

// The day's showing counts once the popup has come in: one closed while it was still coming (the
// screen under it changed) is due again at the next menu entry.
TEST_F(MissionsPopupTest, TheDaysShowingCountsOnlyOnceThePopupIsShown) {
    ASSERT_TRUE(MissionsManager::IsAutoShowNeeded());
    machine().ShowPopup("Missions");
    // Well short of the 0.6 seconds that Open allows, so the popup is still coming in when the
    // screen changes.
    Step(0.1f);
    machine().ChangeScreen("Menu");
    // As long as a whole opening, so a showing still counted late by the closed popup would be
    // caught by the check below.
    Step(0.6f);
    ASSERT_EQ(popup(), "null");
    EXPECT_TRUE(MissionsManager::IsAutoShowNeeded()) << "closed before it was seen";
    Open();
    EXPECT_FALSE(MissionsManager::IsAutoShowNeeded());
}

// Each row of the table gives the state before opening and whether the close button, and a tap
// outside, may then close the popup.
TEST_F(MissionsPopupTest, ClosingWaitsForTheClaimUnlessTheMasterIsReady) {
    struct Case {
        const char* name;
        bool missionReady, masterReady;
        bool closeable;
    };
    const Case cases[] = {
        {"nothing to claim", false, false, true},
        {"a mission to claim", true, false, false},
        {"a ready master, whose glider comes with an ad", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // ClaimAll leaves no mission waiting, so the master is the only thing left to claim in
        // this case.
        if (c.masterReady) {
            ClaimAll();
            ASSERT_TRUE(MissionsManager::activeMasterMission()->IsMissionReady());
        }
        if (c.missionReady) Mission(0).FinishMission();
        Open();
        Step(0.5f);
        const std::string close = std::string(kPopup) + "/foreground/close";
        EXPECT_EQ(Tappable(close), c.closeable);
        // A tap outside the body closes only a closeable popup.
        TapOutside();
        Step(0.5f);
        EXPECT_EQ(popup(), c.closeable ? "null" : "Missions");
        // What follows concerns only the case with a waiting claim, whose popup is still open.
        if (c.closeable) continue;
        // Claimed, the close button comes back.
        Step(2.f);
        ASSERT_EQ(Row(0)->state(), MissionsElementState::Claim);
        Tap(RowPath(0) + "/claim/claim");
        // Lands inside the show delay: the button already takes taps while its scale is still 0.
        // The further 0.6 seconds bring it to full size.
        Step(0.2f);
        ASSERT_TRUE(Tappable(close));
        EXPECT_FLOAT_EQ(ScaleOf(close), 0.f) << "it grows in after the show delay";
        Step(0.6f);
        EXPECT_FLOAT_EQ(ScaleOf(close), 1.f);
        Tap(close);
        Step(0.5f);
        EXPECT_EQ(popup(), "null");
    }
}

TEST_F(MissionsPopupTest, AReadyMissionsBarCatchesUpBeforeItsClaimPays) {
    // Reached during the race.
    auto& mission = dynamic_cast<MissionWithCoinReward&>(Mission(0));
    const int reach = static_cast<int>(mission.GetReachValue());
    // The mission is ready before the popup has ever shown its progress, so the row starts from 0
    // and not from the reached value.
    mission.UpdateValue(mission.GetReachValue());
    ASSERT_TRUE(mission.IsMissionReady());
    Open();
    // The pointer is kept through the whole test: the same row passes from progress to claim to
    // complete.
    BaseMissionsElement* row = Row(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->state(), MissionsElementState::InProgress) << "the bar has to catch up first";
    EXPECT_EQ(TextOf(RowPath(0) + "/inProgress/progress/textProgress"), "0/" + std::to_string(reach));
    // About 1.1 seconds after ShowPopup, counting Open's 0.6, the row still shows progress. The
    // next step brings it to about 2.2 seconds, by which time the run is over and the claim is up.
    Step(0.5f);
    EXPECT_EQ(row->state(), MissionsElementState::InProgress) << "the run starts a second after the show";
    Step(1.1f);
    EXPECT_EQ(row->state(), MissionsElementState::Claim);
    // Read just before the tap, so the difference measured later is this claim's reward alone.
    const int before = CurrencyManager::Get();
    Tap(RowPath(0) + "/claim/claim");
    // Covers the flight of the coins; the balance is compared only after it.
    Step(3.f);
    EXPECT_EQ(CurrencyManager::Get(), before + mission.GetCoinsReward()) << "the coins fly to the balance";
    EXPECT_TRUE(mission.IsMissionCompleted());
    EXPECT_EQ(row->state(), MissionsElementState::Complete);
}

TEST_F(MissionsPopupTest, ProgressShownOnceIsNotRunAgain) {
    BaseMission& mission = Mission(0);
    // With a reach above 1, a value of 1 leaves the mission unfinished, so its row stays in the
    // progress container whose text is read here.
    ASSERT_GT(mission.GetReachValue(), 1.f);
    mission.UpdateValue(1);
    const std::string text = RowPath(0) + "/inProgress/progress/textProgress";
    const std::string reach = std::to_string(static_cast<int>(mission.GetReachValue()));
    Open();
    EXPECT_EQ(TextOf(text), "0/" + reach);
    Step(2.2f);
    EXPECT_EQ(TextOf(text), "1/" + reach);
    Tap(std::string(kPopup) + "/foreground/close");
    Step(0.5f);
    ASSERT_EQ(popup(), "null");
    // The text is read before a new run could begin, so "1/" must come from the progress
    // remembered at the last showing.
    Open();
    EXPECT_EQ(TextOf(text), "1/" + reach) << "reopened, the bar starts where it was seen";
}

TEST_F(MissionsPopupTest, RewardedButtonsSkipAMissionAndReplaceTheDay) {
    struct Case {
        const char* name;
        bool watched;
    };
    for (const Case c : {Case{"watched", true}, Case{"skipped ad", false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // Decides whether the rewarded ad counts as watched. The ad's name is recorded in
        // rewardedShown either way, so a refused ad can still be checked by name.
        rewardedAnswer = c.watched;
        Open();
        const std::string skip = RowPath(1) + "/inProgress/buttonSkip";
        ASSERT_TRUE(Tappable(skip));
        Tap(skip);
        // Guards the back() call, which needs a non-empty list.
        ASSERT_FALSE(rewardedShown.empty());
        EXPECT_EQ(rewardedShown.back(), "ad_rewarded_skip_mission");
        EXPECT_EQ(Mission(1).IsMissionReady(), c.watched);
        // Lets the skipped mission's bar run full. Without the ad nothing changes and the row
        // stays in progress.
        Step(2.5f);
        EXPECT_EQ(Row(1)->state(),
                  c.watched ? MissionsElementState::Claim : MissionsElementState::InProgress);
        // A watched ad leaves a claim waiting on row 1, which takes the close button away; a
        // refused one leaves the popup closeable.
        EXPECT_EQ(Tappable(std::string(kPopup) + "/foreground/close"), !c.watched);

        // The next day's missions at once, their rows made afresh.
        const int circle = MissionsManager::GetCurrentMissionsCircle();
        const std::string next = std::string(kPopup) + "/foreground/nextMissions";
        // The button for the next day works in both cases, even while a claim waits.
        ASSERT_TRUE(Tappable(next));
        Tap(next);
        EXPECT_EQ(rewardedShown.back(), "ad_rewarded_reset_missions");
        EXPECT_EQ(MissionsManager::GetCurrentMissionsCircle(), circle + (c.watched ? 1 : 0));
        // Holds either way: after a watched ad both the row and the mission are new, after a
        // refused one both are the old ones. Mission 0 was never advanced, so its row is in
        // progress in each case.
        EXPECT_EQ(Row(0)->GetBaseMission(), &Mission(0));
        EXPECT_EQ(Row(0)->state(), MissionsElementState::InProgress);
    }
}

TEST_F(MissionsPopupTest, AReadyMasterIsClaimedByItsKindOfClaim) {
    struct Case {
        const char* name;
        bool coins;
        const char* claim;
    };
    const Case cases[] = {{"coins", true, "claim"}, {"glider, ad refused", false, "claimAd"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Must precede ClaimAll, because it makes a new list and the claims have to be on that
        // one.
        if (c.coins) OwnEveryMissionGlider();
        ClaimAll();
        auto* master = MissionsManager::activeMasterMission();
        ASSERT_TRUE(master->IsMissionReady());
        // Confirms that the setup produced the kind of master the case is about, before any button
        // is looked for.
        ASSERT_EQ(
            dynamic_cast<Tavrin::Application::Managers::CompleteMissionsWithCoinReward*>(master) != nullptr,
            c.coins);
        Open();
        const std::string row = std::string(kPopup) + "/foreground/master";
        ASSERT_EQ(Find(row)->GetComponent<BaseMissionsElement>()->GetBaseMission(), master);
        Step(2.5f);
        const std::string claim = row + "/claim/" + c.claim;
        ASSERT_TRUE(Tappable(claim));
        EXPECT_TRUE(Tappable(std::string(kPopup) + "/foreground/close"))
            << "a ready master leaves it closeable";
        const int before = CurrencyManager::Get();
        // Refused in both cases, so the coin claim also shows that it does not depend on an ad.
        rewardedAnswer = false;
        Tap(claim);
        Step(3.f);
        if (c.coins) {
            EXPECT_TRUE(master->IsMissionCompleted());
            EXPECT_EQ(CurrencyManager::Get(), before + 2000);
        } else {
            ASSERT_FALSE(rewardedShown.empty());
            EXPECT_EQ(rewardedShown.back(), "ad_rewarded_new_mission_glider_skin");
            // A refused ad uses nothing up: the master can still be claimed and the popup stays
            // open.
            EXPECT_TRUE(master->IsMissionReady()) << "no glider without the ad";
            EXPECT_EQ(popup(), "Missions");
        }
    }
}

// ---- Holder button ---------------------------------------------------------------------------

class HolderButtonTest : public MissionsPopupTest {
  protected:
    // Finds the button anew on every call, so a test that calls Restart does not hold on to an
    // earlier scene's object.
    HolderButton& Holder() const { return *Find(kHolder)->GetComponent<HolderButton>(); }
    // Inside("missions") gives "menu_buttons/holder/button/open/missions", a button in the
    // drawer's open content.
    std::string Inside(const char* button) const { return std::string(kHolder) + "/open/" + button; }
};

TEST_F(HolderButtonTest, ATapUnfoldsThroughZeroWidthAndTheContentSwapsThere) {
    HolderButton& holder = Holder();
    EXPECT_EQ(holder.state(), HolderButton::State::Close);
    EXPECT_FLOAT_EQ(holder.GetWidth(), 200.f);
    EXPECT_TRUE(Active(std::string(kHolder) + "/close"));
    EXPECT_FALSE(Active(std::string(kHolder) + "/open"));
    // The state changes with the tap itself, while the width and the contents follow over the next
    // frames; the checks below keep the two apart.
    Tap(kHolder);
    EXPECT_EQ(holder.state(), HolderButton::State::Open);
    EXPECT_FALSE(Tappable(kHolder)) << "open, the drawer's own buttons take the taps";
    // Catches the first half of the animation, where the width is on its way down from 200 to
    // zero.
    Step(0.1f);
    EXPECT_GT(holder.GetWidth(), 0.f);
    EXPECT_LT(holder.GetWidth(), 200.f);
    EXPECT_TRUE(Active(std::string(kHolder) + "/close")) << "the old content stays while folding";
    EXPECT_FALSE(Active(std::string(kHolder) + "/open"));
    // Frame by frame to the swap: the contents change where the width is smallest.
    float narrowest = holder.GetWidth();
    while (Active(std::string(kHolder) + "/close")) {
        // The width is read after the frame that swaps the contents too, so the value at the swap
        // is included. The loop ends with that swap.
        Frame();
        narrowest = std::min(narrowest, holder.GetWidth());
    }
    EXPECT_TRUE(Active(std::string(kHolder) + "/open"));
    // A frame need not fall exactly on zero width, so the check allows up to a fifth of the closed
    // 200.
    EXPECT_LT(narrowest, 40.f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(holder.GetWidth(), 400.f);
    EXPECT_FLOAT_EQ(holder.GetHeight(), 176.f);
}

TEST_F(HolderButtonTest, ItsButtonsOpenTheirPopupOrFoldTheDrawer) {
    struct Case {
        const char* button;
        const char* popup;
    };
    // "null" is what popup() reports with no popup open, which is the result expected of the
    // drawer's own close button.
    const Case cases[] = {{"missions", "Missions"}, {"dailyRewards", "DailyRewards"}, {"close", "null"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Restart();
        Tap(kHolder);
        Step(0.8f);
        ASSERT_TRUE(Tappable(Inside(c.button)));
        Tap(Inside(c.button));
        EXPECT_EQ(popup(), c.popup);
        // Only the state is closed at this point; the width needs the next step to get back to
        // 200.
        EXPECT_EQ(Holder().state(), HolderButton::State::Close) << "folded in the same call";
        Step(0.8f);
        // The size and the tap are checked only where no popup covers the menu. The string_view
        // makes this compare text and not pointers.
        if (std::string_view(c.popup) == "null") {
            EXPECT_FLOAT_EQ(Holder().GetWidth(), 200.f);
            EXPECT_TRUE(Tappable(kHolder));
        }
    }
}

TEST_F(HolderButtonTest, ShownAgainItStartsClosedWithoutAnimation) {
    using Tavrin::Application::Managers::StatesManager;
    // Leaves the drawer open on purpose, so that closed contents after the return must come from
    // the new showing.
    Tap(kHolder);
    Step(0.8f);
    ASSERT_EQ(Holder().state(), HolderButton::State::Open);
    // A race and back to the menu: the menu buttons hide and show again.
    StatesManager::ChangeGlobalState<Phases::Game>();
    Step(0.5f);
    EnterMenu();
    EXPECT_EQ(Holder().state(), HolderButton::State::Close);
    // Full closed width after no more than EnterMenu's half second.
    EXPECT_FLOAT_EQ(Holder().GetWidth(), 200.f);
    EXPECT_TRUE(Active(std::string(kHolder) + "/close"));
    EXPECT_FALSE(Active(std::string(kHolder) + "/open"));
    EXPECT_TRUE(Tappable(kHolder));
}

using MissionsRenderTest = tavrin::test::Rendered<MissionsPopupTest>;

// A bar's numbers read wherever the fill stands: on a dark plate of their own, white over it, with
// the bar at none, on its way and full (a claim waiting on a full bar once showed a white fill
// under white numbers, and nothing else).
TEST_F(MissionsRenderTest, TheBarsNumbersStandOutEmptyRunningAndFull) {
    using tavrin::test::CountNear;
    using tavrin::test::ScreenBox;
    auto& mission = dynamic_cast<MissionWithCoinReward&>(Mission(0));
    // Ready at once but not yet shown, so the bar runs its whole way from empty to full while the
    // test watches.
    mission.UpdateValue(mission.GetReachValue());
    Open();
    struct Moment {
        const char* name;
        float after;       // seconds more
        const char* part;  // the row's container shown then
    };
    for (const Moment& m :
         {Moment{"empty, before the run", 0.f, "inProgress"}, Moment{"filling", 0.9f, "inProgress"},
          Moment{"full, waiting for the claim", 1.f, "claim"}}) {
        SCOPED_TRACE(m.name);
        // The waits add up after Open's 0.6 seconds: the shots fall at about 0.6, 1.5 and 2.5
        // seconds, before, during and after the run.
        Step(m.after);
        // The progress and claim containers each have a bar with its own text, so the path changes
        // with the moment.
        const std::string numbers = RowPath(0) + "/" + m.part + "/progress/textProgress";
        ASSERT_TRUE(Active(numbers));
        const engine::render::Bitmap pixels = Shot("TAVRIN_UI_MISSIONS_BAR_SCREENSHOT");
        // Where the digits stand: the middle fifth of the bar's width.
        const tavrin::test::Box bar = ScreenBox(*Find(numbers));
        // Integer division, with the remainder left in the middle part: a bar 103 wide gives a
        // fifth of 20 and a middle 23 wide.
        const int fifth = (bar.x1 - bar.x0) / 5;
        const tavrin::test::Box middle{bar.x0 + 2 * fifth, bar.y0, bar.x1 - 2 * fifth, bar.y1};
        const int ink = CountNear(pixels, middle, glm::vec3(1.f));
        const int dark = CountNear(pixels, middle, glm::vec3(0.05f, 0.06f, 0.10f));
        EXPECT_GT(ink, 40) << "white digits";
        // Relative to the area because the plate should fill much of it around the digits, whereas
        // the digits only need a fixed minimum of white pixels.
        EXPECT_GT(dark, middle.area() / 4) << "on a dark plate";
    }
}

}  // namespace
