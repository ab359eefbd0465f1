/*
 * Runs the daily rewards popup from the menu button to the saved claim, with the real reward, item
 * and currency managers behind it. SetUp replaces the wall clock and, if a test asks, the reward
 * steps and the saved progress, then starts the application by hand. For that reason steps, saved
 * and the clock have to be set before Restart. Two kinds of time run side by side: Step moves
 * frames and animations, while Set and After move the wall clock by which rewards fall due.
 */
#include "game/ui/popups/daily/daily_rewards.h"
#include "game/ui/popups/daily/daily_rewards_element.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "framework/core/times.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/resources/resource_text.h"
#include "framework/templates/component_types.h"
#include "game/layers.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/ui/panels/menu/currency.h"
#include "game/ui/panels/menu/menu_buttons.h"
#include "game/ui/panels/menu/menu_panels.h"
#include "game/ui/previews/registration.h"
#include "game/world/settings/registration.h"
#include "serializer/serialization_config_manager.h"
#include "support/disk_writes.h"

namespace {

using Tavrin::Application::Entities::DailyRewardsElement;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Managers::RewardsManager;
using Tavrin::Managers::StorageManager;
using CellState = Tavrin::Application::Entities::DailyRewardsElementState;
using RewardState = RewardsManager::State;

constexpr int kStart = 1'700'000'000;  // seconds, local clock
constexpr int kDay = 86400;
// Kept outside the fixture because the clock function installed in SetUp captures nothing and
// reads it directly.
std::int64_t nowMs = 0;

constexpr const char* kHolder = "menu_buttons/holder/button";
constexpr const char* kOpen = "menu_buttons/holder/button/open/dailyRewards";
constexpr const char* kClaim = "daily_rewards/foreground/claim";
constexpr const char* kNone = "daily_rewards/foreground/none";
constexpr const char* kClose = "daily_rewards/foreground/close";
constexpr const char* kCounter = "daily_rewards/foreground/counter/text";

// A start-up of the game with the shipped menu buttons, coin counter and daily popup, the rewards
// timer on a fake wall clock, and optionally other steps and saved progress, as an earlier run of
// the game would have left them.
class DailyRewardsTest : public tavrin::test::FlowScene {
  protected:
    // The fields go to the storage keys of the rewards as they are, so a case can also hold values
    // such as a negative circle.
    struct Saved {
        int time, index, circle;
        bool received;
    };
    // Other steps than the shipped ones; each a day apart, the first due at once.
    std::optional<std::vector<int>> steps;
    // When empty, nothing is written and the storage stays as it was found, which the test of a
    // second start-up needs.
    std::optional<Saved> saved;

    void SetUp() override {
        using Tavrin::Managers::PrefabsManager;
        using Tavrin::Managers::ScenesManager;
        // Takes over the current nowSeconds, so a time set before Restart holds for the new start.
        Set(nowSeconds);
        Tavrin::Times::SetClock([] { return nowMs; });
        // The steps must be in place before RewardsManager is initialised further down.
        InstallSteps();
        // The base class must not start the application: the panels, the saved progress and the
        // managers have to be ready first, and the start events are called below.
        startApplication = false;
        linkPopupStandIns = false;
        Tavrin::Application::NameGameLayers();
        FlowScene::SetUp();
        // Registrations outlast a single start, so each is made only if its type is not known yet,
        // however often SetUp runs.
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Application.Panels.Currency"))
            Tavrin::Application::Entities::RegisterMenuTypes();
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Application.Entities.RendererPreview"))
            Tavrin::Application::Entities::RegisterPreviewTypes();
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Application.Popups.DailyRewards"))
            Tavrin::Application::Popups::RegisterDailyRewardsTypes();
        for (const auto& prefab : ScenesManager::PresentationTemplatesInOrder()) {
            const std::string kind = prefab->EntityClass();
            // Only the three presentations this test needs are built; the other templates are
            // passed over.
            if (kind == "Tavrin.Application.Panels.MenuButtons" ||
                kind == "Tavrin.Application.Panels.Currency" ||
                kind == "Tavrin.Application.Popups.DailyRewards")
                PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(*prefab).SetParent(canvas,
                                                                                                    false);
        }
        world->RunStarts();
        PrefabsManager::RegisterPoolTemplates();
        // Written before the managers are initialised, so that they read it as the progress of an
        // earlier run.
        if (saved) {
            StorageManager::SetInt("rewards.time", saved->time);
            StorageManager::SetInt("rewards.index", saved->index);
            StorageManager::SetInt("rewards.circle", saved->circle);
            StorageManager::SetInt("rewards.received", saved->received ? 1 : 0);
        }
        Tavrin::Application::Items::RegisterDataAssets();
        ItemsManager::EnsureInitialized();
        RewardsManager::EnsureInitialized();
        // Loaded comes before started, and both come after everything that reads or shows the
        // rewards has been made.
        Tavrin::Events::ApplicationLoaded.Call();
        Tavrin::Events::ApplicationStarted.Call();
        Step(0.5f);
        // Counting begins only now, so a sound asked for during the start-up is not taken for one
        // caused by the test.
        failed = 0;
        Tavrin::Application::Events::ButtonFailed +=
            Tavrin::Handler<>::Of<&DailyRewardsTest::NoteFailed>(this);
    }
    // The handler goes first, while the fixture is whole. The reader and the clock are shared by
    // the whole process and are given back last, so that other tests do not see the fake ones.
    void TearDown() override {
        Tavrin::Application::Events::ButtonFailed -=
            Tavrin::Handler<>::Of<&DailyRewardsTest::NoteFailed>(this);
        FlowScene::TearDown();
        Tavrin::ResourceText::SetReader(nullptr);
        Tavrin::Times::SetClock(nullptr);
    }
    void InstallSteps() {
        // Without steps of its own a test gets the shipped settings, also after a test that had
        // replaced them.
        if (!steps) {
            Tavrin::ResourceText::SetReader(nullptr);
            return;
        }
        // The zero delay makes the first step due at once, and 70 is what a glider step pays when
        // there is no glider to give.
        std::string yaml =
            "timeBetweenSteps: 86400\ntimeDelayWhenFirstLaunch: 0\ndefaultStepRewardCurrency: "
            "70\nstepValues:\n";
        for (int v : *steps) yaml += "  - stepRewardCurrency: " + std::to_string(v) + "\n";
        // The text is captured by value because the reader is used long after this method has
        // returned. Other paths get no answer from it.
        Tavrin::ResourceText::SetReader([yaml](std::string_view path) -> std::optional<std::string> {
            if (path == "Settings/settings.rewards") return yaml;
            return std::nullopt;
        });
    }
    void NoteFailed() { ++failed; }

    static void Set(int seconds) {
        nowSeconds = seconds;
        // Widened before the multiplication: 1,700,000,000 times 1000 does not fit in a 32-bit
        // int.
        nowMs = std::int64_t{seconds} * 1000;
    }
    // The wall clock moves on; the next frame sees it.
    static void After(int seconds) {
        // Without the frame the popup's countdown would still show the old time.
        Set(nowSeconds + seconds);
        Frame();
    }
    // A claim's coins fly to the counter before they count.
    static void Land() { Step(2.f); }

    void OpenFromMenu() {
        Tavrin::Application::Managers::StatesManager::globalStateMachine().Init<Phases::Menu>();
        Step(0.5f);
        // The open button is in the holder's drawer.
        Tap(kHolder);
        // The drawer needs time to open; until then the button inside it takes no tap.
        Step(0.8f);
        ASSERT_TRUE(Tappable(kOpen));
        Tap(kOpen);
        Step(1.f);
        ASSERT_EQ(popup(), "DailyRewards");
    }

    // The grid as rows of cells, each "<kind> <value>": C a coin cell of a pair, L alone, W alone
    // as the third cell, G a glider.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        engine::SceneObject* content = Find("daily_rewards/foreground/content");
        for (engine::SceneObject* row : content->children()) {
            // Rows and cells that are switched off are skipped, so the result is what the player
            // sees.
            if (!row->activeSelf()) continue;
            std::string text;
            for (engine::SceneObject* cell : row->children()) {
                if (!cell->activeSelf()) continue;
                auto* element = cell->GetComponent<DailyRewardsElement>();
                using namespace Tavrin::Application::Entities;
                // The first cast that succeeds gives the letter, and a cell that none of them fits
                // is a C.
                const char* kind = dynamic_cast<DailyRewardsElementItemLarge*>(element)       ? "G"
                                   : dynamic_cast<DailyRewardsElementCurrencyWide*>(element)  ? "W"
                                   : dynamic_cast<DailyRewardsElementCurrencyLarge*>(element) ? "L"
                                                                                              : "C";
                if (!text.empty()) text += ", ";
                text += std::string(kind) + " " + std::to_string(element->GetValue());
            }
            rows.push_back(text);
        }
        return rows;
    }
    // The cells' states in step order.
    std::vector<CellState> States() const {
        // Walks the rows from the top and the cells within each, which is the order of the steps,
        // so index 0 is the first step.
        std::vector<CellState> states;
        engine::SceneObject* content = Find("daily_rewards/foreground/content");
        for (engine::SceneObject* row : content->children())
            for (engine::SceneObject* cell : row->children())
                if (row->activeSelf() && cell->activeSelf())
                    states.push_back(cell->GetComponent<DailyRewardsElement>()->state());
        return states;
    }
    std::string TextOf(std::string_view path) const {
        return Find(path)->GetComponent<Tavrin::Entities::Text>()->GetText();
    }
    bool Active(std::string_view path) const {
        // An object that does not exist counts as inactive, so a false answer covers both.
        engine::SceneObject* object = Find(path);
        return object != nullptr && object->activeInHierarchy();
    }

    // nowSeconds is static and keeps its value from test to test, so each test puts it back to the
    // start before SetUp reads it.
    DailyRewardsTest() { Set(kStart); }

    static inline int nowSeconds = kStart;
    int failed = 0;
};

TEST_F(DailyRewardsTest, GridFollowsTheStepsAndTheGlidersLeft) {
    // Four daily gliders ship; a circle past them pays its glider steps in coins (70 here).
    struct Case {
        const char* name;
        // A 0 stands for a glider step, any other number for that many coins.
        std::vector<int> steps;
        int circle;
        std::vector<std::string> rows;
    };
    // The glider offered depends on those given in earlier circles. With one glider step a circle,
    // circle 3 offers glider 3 and circle 4 would need a fifth, so it pays 70. With two a circle,
    // circle 0 offers gliders 0 and 1. The largest int must still end in coins, and -3 is treated
    // as 0.
    const Case cases[] = {
        {"two gliders, a lone sixth cell",
         {50, 100, 0, 200, 300, 400, 0},
         0,
         {"C 50, C 100", "G 0", "C 200, C 300", "L 400", "G 1"}},
        {"glider after a lone first cell", {50, 0, 100, 200}, 0, {"L 50", "G 0", "C 100, C 200"}},
        {"gliders used up", {50, 100, 200, 0}, 4, {"C 50, C 100", "C 200, C 70"}},
        {"lone third cell is wide", {50, 0, 100}, 0, {"L 50", "G 0", "W 100"}},
        {"second circle offers the next glider", {50, 0, 100}, 3, {"L 50", "G 3", "W 100"}},
        {"a circle count at its top", {50, 0, 100, 0}, INT_MAX, {"C 50, C 70", "C 100, C 70"}},
        {"a negative saved circle is the first", {50, 0, 100}, -3, {"L 50", "G 0", "W 100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps = c.steps;
        // Step 0 falls due exactly now and is not yet received, which is why the first cell is the
        // current one in every case.
        saved = Saved{kStart, 0, c.circle, false};
        Restart();
        OpenFromMenu();
        EXPECT_EQ(Rows(), c.rows);
        // The cells' indices are the steps'.
        std::vector<CellState> expected(c.steps.size(), CellState::Coming);
        expected[0] = CellState::Current;
        EXPECT_EQ(States(), expected);
    }
}

TEST_F(DailyRewardsTest, ClaimPaysTheDueStepOnceAndTheCountdownRuns) {
    OpenFromMenu();
    ASSERT_EQ(RewardsManager::GetState(), RewardState::Available);
    EXPECT_FALSE(Active(kClose)) << "nothing closes the popup before the claim";
    EXPECT_FALSE(Active(kNone));
    ASSERT_TRUE(Tappable(kClaim));
    Tap(kClaim);
    Tap(kClaim);  // a second tap finds nothing left to claim
    // The coins count only after their flight, so a second payment would also have arrived by the
    // check.
    Land();
    EXPECT_EQ(CurrencyManager::Get(), 100) << "the first shipped step, paid once";
    EXPECT_EQ(RewardsManager::GetState(), RewardState::Waiting);
    EXPECT_EQ(States()[0], CellState::Complete);
    EXPECT_EQ(States()[1], CellState::Coming);
    EXPECT_FALSE(Active(kClaim));
    EXPECT_TRUE(Tappable(kNone));
    EXPECT_TRUE(Tappable(kClose));
    // A claim asked for while waiting changes nothing.
    Find("daily_rewards")->GetComponent<Tavrin::Application::Popups::DailyRewards>()->ReceiveReward();
    Land();
    EXPECT_EQ(CurrencyManager::Get(), 100);

    // The next step falls due a day after this one did.
    struct Tick {
        // Seconds added to the previous tick, not counted from the claim. The sums are 0, 1, 3662
        // and 86399, and 86400 - 3662 = 82738 s is 22:58:58.
        int after;
        const char* text;
    };
    for (const Tick t : {Tick{0, "NEXT IN 24:00:00"}, Tick{1, "NEXT IN 23:59:59"},
                         Tick{3661, "NEXT IN 22:58:58"}, Tick{kDay - 3663, "NEXT IN 00:00:01"}}) {
        After(t.after);
        EXPECT_EQ(TextOf(kCounter), t.text) << t.after;
    }
    // Waiting: the none button shakes and says no.
    auto* none = ButtonAt(kNone);
    // Noted before the tap, so that the shake can be seen as a departure from it and its end as an
    // exact return.
    const float rest = none->GetLocalPositionX();
    Tap(kNone);
    EXPECT_EQ(failed, 1);
    Step(0.2f);
    EXPECT_NE(none->GetLocalPositionX(), rest) << "shaking";
    Step(0.6f);
    EXPECT_FLOAT_EQ(none->GetLocalPositionX(), rest);

    // Due: the grid moves on to the second step while the popup shows.
    After(1);
    // The last tick stood at 86399 s, so the single second just added completes the day.
    EXPECT_EQ(RewardsManager::GetState(), RewardState::Available);
    EXPECT_EQ(States()[0], CellState::Complete);
    EXPECT_EQ(States()[1], CellState::Current);
    Step(1.f);
    EXPECT_TRUE(Tappable(kClaim));
    EXPECT_FALSE(Active(kNone));
    Step(1.f);
    // The close button is gone again: a due reward has to be claimed before the popup can be left.
    EXPECT_FALSE(Active(kClose));
    Tap(kClaim);
    Land();
    // The 100 of the first step and 150 of the second.
    EXPECT_EQ(CurrencyManager::Get(), 250);
    Step(1.f);
    Tap(kClose);
    Step(1.f);
    EXPECT_EQ(popup(), "null");
}

TEST_F(DailyRewardsTest, GliderCellUnlocksItsGliderOrPaysCoinsWhenOwned) {
    struct Case {
        const char* name;
        bool owned;
        int coins;
    };
    for (const Case c : {Case{"locked glider", false, 0}, Case{"owned glider", true, 70}}) {
        SCOPED_TRACE(c.name);
        steps = std::vector<int>{0, 10};
        saved = Saved{kStart, 0, 1, false};  // the second circle offers glider 1
        Restart();
        auto& group = ItemsManager::GetGroup<Tavrin::Application::Items::DailyGliderSkinsGroup>();
        // Unlocked before the selection is read, so that whatever unlocking does to the selection
        // is not blamed on the claim.
        if (c.owned) group.UnlockItem(1);
        const int selected = group.GetSelectedItemIndex();
        OpenFromMenu();
        ASSERT_EQ(Rows(), (std::vector<std::string>{"G 1", "L 10"}));
        Tap(kClaim);
        Land();
        EXPECT_EQ(CurrencyManager::Get(), c.coins);
        EXPECT_TRUE(group.items[1].IsUnlocked());
        // An owned glider leaves the selection alone, since the claim then gives only coins.
        EXPECT_EQ(group.GetSelectedItemIndex(), c.owned ? selected : 1) << "a new glider is worn at once";
        EXPECT_EQ(RewardsManager::GetState(), RewardState::Waiting);
    }
}

// A claim is one write: the step's coins (or its glider, worn) and the claim flag reach the disk
// together, so a kill between them can neither pay the step again at the next start nor lose it.
TEST_F(DailyRewardsTest, AClaimReachesTheDiskInOneWrite) {
    struct Case {
        const char* name;
        std::vector<int> steps;
        Saved saved;
        int coins;
        bool glider;
    };
    for (const Case& c : {Case{"coin step", {40, 10}, Saved{kStart, 0, 0, false}, 40, false},
                          Case{"glider step", {0, 10}, Saved{kStart, 0, 1, false}, 0, true}}) {
        SCOPED_TRACE(c.name);
        steps = c.steps;
        saved = c.saved;
        Restart();
        auto& group = ItemsManager::GetGroup<Tavrin::Application::Items::DailyGliderSkinsGroup>();
        // All four keys are watched in both cases, so a coin step that touched a glider, or a
        // glider step that touched the coins, would show up.
        const std::vector<std::string> keys = {"values.currency", "rewards.received",
                                               group.items[1].stateKey(), group.selectionKey()};
        OpenFromMenu();
        // Writes out whatever the start-up and the opening have changed, so the values read next
        // from disk match those in memory.
        ASSERT_TRUE(StorageManager::Save());
        const tavrin::test::SavedInts before = tavrin::test::SavedOnDisk(keys);
        tavrin::test::DiskWrites writes(keys);
        Tap(kClaim);
        Land();
        // The result in memory is settled first; if the claim itself went wrong, the comparison
        // with the disk would mean nothing.
        ASSERT_EQ(CurrencyManager::Get(), c.coins);
        ASSERT_EQ(group.items[1].IsUnlocked(), c.glider);
        // Starts from the old values and changes only the keys this claim may touch, so the others
        // must stay as they were.
        tavrin::test::SavedInts after = before;
        if (c.coins > 0) after["values.currency"] = c.coins;
        after["rewards.received"] = 1;
        if (c.glider) {
            after[group.items[1].stateKey()] = 1;
            // The selection holds the index of the glider worn, here 1, and not a flag like the
            // state above.
            after[group.selectionKey()] = 1;
        }
        // Accepts the disk as it was before the claim or with all of its changes, and nothing
        // between, such as coins without the claim flag.
        writes.ExpectAllOrNothing(before, after);
    }
}

TEST_F(DailyRewardsTest, ClaimIsSavedForTheNextStartUp) {
    OpenFromMenu();
    Tap(kClaim);
    Land();
    ASSERT_EQ(CurrencyManager::Get(), 100);
    // The game is closed and started again an hour later.
    keepSavedProgress = true;
    // Set is used instead of After because the closed game has no frame to run. An hour is well
    // short of the day, so the next step is not due.
    Set(kStart + 3600);
    Restart();
    // Put back at once, so that only this one restart keeps the old progress.
    keepSavedProgress = false;
    EXPECT_EQ(RewardsManager::GetState(), RewardState::Waiting);
    // The index stays on the claimed step until the next one falls due.
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
    EXPECT_EQ(CurrencyManager::Get(), 100);
    OpenFromMenu();
    EXPECT_EQ(States()[0], CellState::Complete);
    EXPECT_FALSE(Active(kClaim));
    EXPECT_TRUE(Active(kNone));
    // The countdown runs from the time the step fell due, not from the new start: 24 hours less
    // the hour that has passed.
    EXPECT_EQ(TextOf(kCounter), "NEXT IN 23:00:00");
}

}  // namespace
