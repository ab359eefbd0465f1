/*
 * Drives the reward timer and the present timer through seconds and days of a fake clock and
 * checks their state, stored keys and raised events. Configure supplies the settings and Saved
 * writes the keys of an earlier launch; both have to come before Launch, which starts the rewards
 * manager and raises the application events. At then moves the clock and raises one Update. A
 * reward step is Available until it is claimed and Waiting until the next interval has passed,
 * while None covers the time before the first step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "engine/native/main_thread_queue.h"
#include "framework/core/exception.h"
#include "framework/core/times.h"
#include "framework/managers/present_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/services/service_test.h"
#include "support/allocation_counter.h"
#include "support/logged_lines.h"
#include "support/saved_times.h"

namespace Tavrin::Managers {
namespace {

using State = RewardsManager::State;
constexpr int kStart = 1'700'000'000;  // seconds, local clock
// Equals the timeBetweenSteps that Configure writes, so one kDay is exactly one interval.
constexpr int kDay = 86400;

// Kept in milliseconds for the clock, while the tests and the saved keys count in seconds. It is
// static, so the clock function can read it without capturing anything.
std::int64_t nowMs = 0;

// The rewards timer over days on a fake clock. Each test is one process: configuration and saved
// keys written before the first use stand in for an earlier launch.
class RewardsTest : public Testing::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Set before the clock is installed, because nowMs still holds the last time of the test
        // before.
        Set(kStart);
        Times::SetClock([] { return nowMs; });
        log().Watch(
            {"RewardStateAvailable", "RewardStateWaiting", "RewardStateChanged", "PresentBecameAvailable"});
    }
    void TearDown() override {
        Times::SetClock(nullptr);
        ServiceTest::TearDown();
    }
    // Widened before the multiplication, since 1'700'000'000 * 1000 does not fit into a 32-bit
    // int.
    static void Set(int seconds) { nowMs = std::int64_t{seconds} * 1000; }
    static void Configure(bool resetWhenMissed, int firstDelay, int steps = 4) {
        std::string yaml =
            "shouldResetWhenStepMissed: " + std::string(resetWhenMissed ? "true" : "false") +
            "\ntimeBetweenSteps: 86400\ntimeDelayWhenFirstLaunch: " + std::to_string(firstDelay) +
            "\nlevelsCompletesAutoShow: 3\nstepValues:\n";
        // Step i pays 100 * (i + 1), so the default list pays 100, 200, 300 and 400, and the
        // amount tells which step is current.
        for (int i = 0; i < steps; ++i)
            yaml += "  - stepRewardCurrency: " + std::to_string(100 * (i + 1)) + "\n";
        // The text is captured by value because the reader is called after Configure has returned.
        // Paths other than these two settings get nullopt.
        ResourceText::SetReader([yaml](std::string_view path) -> std::optional<std::string> {
            if (path == "Settings/settings.rewards") return yaml;
            if (path == "Settings/settings.present")
                return std::string("values:\n  - {time: 60}\n  - {time: 120}\n");
            return std::nullopt;
        });
    }
    // The manager is started first so that it is there to hear the events. PostReset makes it
    // check the timer once, so a step that is already due is offered before the first frame.
    static void Launch() {
        RewardsManager::EnsureInitialized();
        Events::ApplicationLoaded.Call();
        Events::PostReset.Call();
    }
    // Seconds after the start, then one frame.
    static void At(int seconds) {
        Set(kStart + seconds);
        Events::Update.Call();
    }
    // The flag is stored as 0 or 1. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    static void Saved(int time, int index, int circle, bool received) {
        StorageManager::SetInt("rewards.time", time);
        StorageManager::SetInt("rewards.index", index);
        StorageManager::SetInt("rewards.circle", circle);
        StorageManager::SetInt("rewards.received", received ? 1 : 0);
        ASSERT_TRUE(StorageManager::Save());
    }
};

TEST_F(RewardsTest, FirstLaunchWithoutDelayOffersStepZeroAtOnce) {
    Configure(false, 0);
    Launch();
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
    EXPECT_EQ(RewardsManager::GetCurrentStepValue().stepRewardCurrency, 100);
    EXPECT_EQ(Stored("rewards.time"), kStart);
}

TEST_F(RewardsTest, FirstLaunchDelayKeepsTheTimerIdleUntilDue) {
    Configure(false, 60);
    Launch();
    At(59);
    EXPECT_EQ(RewardsManager::GetState(), State::None);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), -1);
    EXPECT_TRUE(log().raised.empty());
    // The due second itself counts: the frame at 59 changes nothing and raises nothing, the one at
    // 60 offers the step.
    At(60);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
    // Going from -1 to step 0 is the first step and no wrap, so the circle stays at 0.
    EXPECT_EQ(RewardsManager::GetCurrentCircle(), 0);
    EXPECT_EQ(log().raised, (std::vector<std::string>{"RewardStateAvailable", "RewardStateChanged"}));
}

TEST_F(RewardsTest, ClaimingEveryStepWrapsTheCircle) {
    // Two steps bring the wrap within two claims: index 0, index 1 a day later, then index 0 again
    // with circle 1.
    Configure(false, 0, 2);
    Launch();
    RewardsManager::ReceiveReward();
    EXPECT_EQ(RewardsManager::GetState(), State::Waiting);
    At(kDay - 1);
    EXPECT_EQ(RewardsManager::GetState(), State::Waiting);
    At(kDay);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 1);
    RewardsManager::ReceiveReward();
    At(2 * kDay + 5);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
    EXPECT_EQ(RewardsManager::GetCurrentCircle(), 1);
    // The frame came five seconds late, and the next interval counts from that frame: 2 * kDay + 5
    // plus one day, not from the moment the step was due.
    EXPECT_EQ(RewardsManager::GetNextStepTime(), kStart + 3 * kDay + 5);
}

TEST_F(RewardsTest, AMissedStepSendsThePlayerBackWhenSoConfigured) {
    Configure(true, 0);
    Saved(kStart, 3, 2, false);  // step 3 of circle 2, unclaimed
    Launch();
    // At launch the saved time equals the clock, so nothing is missed yet. A full interval later
    // the unclaimed step counts as missed, and both the index 3 and the circle 2 go back to 0.
    At(kDay);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
    EXPECT_EQ(RewardsManager::GetCurrentCircle(), 0);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(Stored("rewards.index"), 0);
}

TEST_F(RewardsTest, AMissedStepIsToleratedWithoutReset) {
    Configure(false, 0);
    // The same saved state as in the test before; only the reset setting differs, so the kept
    // index and circle come from that setting.
    Saved(kStart, 3, 2, false);
    Launch();
    At(kDay);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 3);
    EXPECT_EQ(RewardsManager::GetCurrentCircle(), 2);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(Stored("rewards.time"), kStart + kDay) << "only the due time moves on";
}

TEST_F(RewardsTest, TwoIntervalsAwayAdvanceOneStep) {
    Configure(false, 0);
    // Step 1 was claimed a little over two days ago. The check goes to step 2 and starts a new
    // interval at the current time, so the frame one second later has nothing due and step 3 is
    // not reached.
    Saved(kStart - 2 * kDay - 10, 1, 0, true);
    Launch();
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 2) << "the launch's PostReset check advanced once";
    At(1);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 2);
}

TEST_F(RewardsTest, StateChangesAlwaysRaiseChangedAndClaimsNeedAvailable) {
    Configure(false, 0);
    // The saved time is exactly one interval old, so the check during launch is already due. The
    // step is unclaimed and nothing resets it, so it is offered again.
    Saved(kStart - kDay, 0, 0, false);
    Launch();
    EXPECT_EQ(log().raised, (std::vector<std::string>{"RewardStateAvailable", "RewardStateChanged",
                                                      "RewardStateAvailable", "RewardStateChanged"}))
        << "Available on load, then again when the unclaimed step's time moved on";
    RewardsManager::ReceiveReward();
    try {
        RewardsManager::ReceiveReward();
        FAIL() << "a second claim is refused";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Can't receive reward when state of RewardsManager is not State.Available 😓");
    }
    EXPECT_EQ(Stored("rewards.received"), 1);
}

TEST_F(RewardsTest, RelaunchBeforeTheFirstStepShowsNoStepMinusOne) {
    Configure(false, 3600);
    Saved(kStart + 3600 - kDay, -1, 0, true);  // what the first launch stored an instant ago
    Launch();
    // The saved received flag is 1, which for a real step means Waiting; index -1 gives None
    // instead.
    EXPECT_EQ(RewardsManager::GetState(), State::None) << "nothing to wait for or claim yet";
    EXPECT_THROW((void)RewardsManager::GetCurrentStepValue(), std::out_of_range);
    // The saved time plus one interval is kStart + 3600 - kDay + kDay, so this frame is exactly on
    // time.
    At(3600);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
}

TEST_F(RewardsTest, AStoredIndexBeyondAShorterListIsWrapped) {
    Configure(false, 0, 3);
    // The saved time equals the clock, so no step is due and the index comes from the wrap alone:
    // 5 modulo 3 is 2, the step that pays 300.
    Saved(kStart, 5, 1, true);
    Launch();
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 2);
    EXPECT_EQ(RewardsManager::GetState(), State::Waiting);
    EXPECT_EQ(RewardsManager::GetCurrentStepValue().stepRewardCurrency, 300);
}

TEST_F(RewardsTest, RemoteConfigurationReplacesOnlyWhenMarkedRemote) {
    Configure(false, 0);
    Launch();
    Events::RemoteParametersReceived.Call(
        R"({"rewardsData": {"isRemote": false, "timeBetweenSteps": 3600}})");
    EXPECT_EQ(RewardsManager::GetRewardsData().timeBetweenSteps, kDay);
    Events::RemoteParametersReceived.Call(
        R"({"rewardsData": {"isRemote": true, "timeBetweenSteps": 3600, "stepValues": [{"stepRewardCurrency": 9}]}})");
    EXPECT_EQ(RewardsManager::GetRewardsData().timeBetweenSteps, 3600);
    // The new list is in use at once, without a new launch: step 0 stays current and now pays 9
    // instead of 100.
    EXPECT_EQ(RewardsManager::GetCurrentStepValue().stepRewardCurrency, 9);
    // Text that does not parse leaves the configuration accepted last, the remote one with 3600,
    // and does not go back to the shipped one.
    Events::RemoteParametersReceived.Call("{not json");
    EXPECT_EQ(RewardsManager::GetRewardsData().timeBetweenSteps, 3600);
}

// A remote configuration with a value out of its range is refused whole, with the key in the log,
// and the one in use stays; the edges of each range are taken.
TEST_F(RewardsTest, RemoteValuesOutOfTheirRangeAreRefusedAndTheShippedConfigurationStays) {
    // The interval rows probe the edges: 59 is refused and 60 taken, and 31536001 is refused. A
    // value inside the list is reported with its position, so a wrong second step gives
    // stepValues[1].stepRewardCurrency.
    struct Case {
        const char* fields;  // beside a valid interval and one step, unless they name them
        const char* key;     // in the logged refusal; null: accepted
    } const cases[] = {
        {R"("timeBetweenSteps": 0)", "timeBetweenSteps"},
        {R"("timeBetweenSteps": -1)", "timeBetweenSteps"},
        {R"("timeBetweenSteps": 59)", "timeBetweenSteps"},
        {R"("timeBetweenSteps": 60)", nullptr},
        {R"("timeBetweenSteps": 31536001)", "timeBetweenSteps"},
        {R"("timeDelayWhenFirstLaunch": -5)", "timeDelayWhenFirstLaunch"},
        {R"("levelsCompletesAutoShow": -1)", "levelsCompletesAutoShow"},
        {R"("defaultStepRewardCurrency": 2147483647)", "defaultStepRewardCurrency"},
        {R"("stepValues": [{"stepRewardCurrency": 2147483647}])", "stepValues[0].stepRewardCurrency"},
        {R"("stepValues": [{"stepRewardCurrency": 5}, {"stepRewardCurrency": -100000}])",
         "stepValues[1].stepRewardCurrency"},
        {R"("stepValues": [{"stepRewardCurrency": 100000}, {"stepRewardCurrency": 0}])", nullptr},
        {R"("stepValues": [])", "stepValues"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each row is a launch of its own, so a configuration accepted in one row cannot reach the
        // next. The storage folder and the settings have to be given again before Launch.
        tavrin::test::ResetGame();
        StorageManager::SetFolder(folder.string());
        Configure(false, 0);
        Launch();
        std::string fields = c.fields;
        // Fills in only what the row leaves out, so no key appears twice in the object. The
        // interval of 3600 differs from the shipped kDay, which makes an accepted configuration
        // visible below.
        if (fields.find("timeBetweenSteps") == std::string::npos) fields += R"(, "timeBetweenSteps": 3600)";
        if (fields.find("stepValues") == std::string::npos)
            fields += R"(, "stepValues": [{"stepRewardCurrency": 9}])";
        // Created after Launch, so it collects just what the remote call logs. It hides the log()
        // of the test class inside the loop.
        const tavrin::test::LoggedLines log(spdlog::level::err);
        Events::RemoteParametersReceived.Call(R"({"rewardsData": {"isRemote": true, )" + fields + "}}");
        const auto refusals = log.With("refused");
        if (c.key == nullptr) {
            // The streamed message is evaluated only when the check fails, and then the list has
            // an entry, so front() is not called on an empty one.
            EXPECT_TRUE(refusals.empty()) << refusals.front();
            EXPECT_NE(RewardsManager::GetRewardsData().timeBetweenSteps, kDay) << "taken";
            continue;
        }
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0].find(c.key), std::string::npos) << refusals[0];
        EXPECT_EQ(RewardsManager::GetRewardsData().timeBetweenSteps, kDay) << "the shipped one stays";
        // Refusal covers the valid fields too: the list of one step sent beside a wrong interval
        // is not taken, and the four shipped steps remain.
        EXPECT_EQ(RewardsManager::GetRewardsData().stepValues.size(), 4u);
    }
}

using tavrin::test::SavedTimeCase;

// A saved time far back falls due at once; one ahead of the clock (set back since the save) counts
// as now: saved so, with a warning, and the claimed step's successor comes an interval later.
class RewardsClockTest : public RewardsTest, public ::testing::WithParamInterface<SavedTimeCase> {};

TEST_P(RewardsClockTest, ASavedTimeFarBackFallsDueAndOneAheadOfTheClockCountsAsNow) {
    const SavedTimeCase& c = GetParam();
    Configure(false, 0);
    // Step 2 of 0 to 3 is saved as claimed, so the next due check leads to step 3 without a wrap.
    Saved(static_cast<int>(c.saved), 2, 0, true);
    const tavrin::test::LoggedLines log;
    Launch();
    EXPECT_EQ(log.With("ahead of the clock").size(), c.ahead ? 1u : 0u);
    // Both kinds end with the same stored time: one far back is replaced when the step advances,
    // one ahead when it is brought back to the clock.
    EXPECT_EQ(Stored("rewards.time"), kStart);
    if (!c.ahead) {
        EXPECT_EQ(RewardsManager::GetState(), State::Available);
        EXPECT_EQ(RewardsManager::GetCurrentIndex(), 3);
        return;
    }
    EXPECT_EQ(RewardsManager::GetState(), State::Waiting);
    EXPECT_EQ(RewardsManager::GetNextStepTime(), kStart + kDay);
    At(kDay - 1);
    EXPECT_EQ(RewardsManager::GetState(), State::Waiting);
    At(kDay);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 3);
    EXPECT_EQ(log.With("ahead of the clock").size(), 1u) << "warned once";
}

INSTANTIATE_TEST_SUITE_P(SavedTimes, RewardsClockTest,
                         ::testing::ValuesIn(tavrin::test::SavedTimesAround(kStart)),
                         tavrin::test::SavedTimeName);

// A circle count saved at its top stays there when the list starts over, rather than wrapping to
// the most negative count.
TEST_F(RewardsTest, ACircleCountAtItsTopStaysThereWhenTheListStartsOver) {
    Configure(false, 0);
    // Index 3 is the last of four steps and already claimed, so the next due frame starts the list
    // over and would add one to the circle.
    Saved(kStart, 3, INT_MAX, true);
    Launch();
    At(kDay);
    EXPECT_EQ(RewardsManager::GetCurrentIndex(), 0);
    EXPECT_EQ(RewardsManager::GetCurrentCircle(), INT_MAX);
    EXPECT_EQ(Stored("rewards.circle"), INT_MAX);
}

// A first launch whose delay is longer than an interval saves a time ahead of the clock on
// purpose; it is not taken for a clock set back.
TEST_F(RewardsTest, AFirstLaunchDelayLongerThanAnIntervalIsNoClockSetBack) {
    // The stored time lies one interval before the first step is due, here kStart + 2 * kDay -
    // kDay, and so a whole day ahead of the clock.
    Configure(false, 2 * kDay);
    const tavrin::test::LoggedLines log;
    Launch();
    At(2 * kDay - 1);
    EXPECT_EQ(RewardsManager::GetState(), State::None);
    At(2 * kDay);
    EXPECT_EQ(RewardsManager::GetState(), State::Available);
    EXPECT_TRUE(log.With("ahead of the clock").empty());
}

TEST_F(RewardsTest, AutoShowFollowsTheLastSucceededLevel) {
    Configure(false, 0);
    Launch();
    EXPECT_FALSE(RewardsManager::IsAutoShowAvailable());
    // Level 3 meets the levelsCompletesAutoShow of 3 from Configure; before any level has
    // succeeded there is no auto show.
    Events::LevelSucceed.Call(3, 10);
    EXPECT_TRUE(RewardsManager::IsAutoShowAvailable());

    // Killed at the finish: unsaved writes are gone, the succeeded level is not.
    StorageManager::Reset();
    // The same folder is opened again, so the value read next comes from what was written to it.
    // The test does not call Save itself, so the write has to happen while LevelSucceed is
    // handled.
    StorageManager::SetFolder(folder.string());
    EXPECT_EQ(StorageManager::GetInt(RewardsManager::latestLevelStorageKey), 3);
}

TEST_F(RewardsTest, PresentsFallDueInTurnAndWrap) {
    Configure(false, 0);
    // The rewards manager is not launched here, so the log holds the present event alone.
    PresentManager::EnsureInitialized();
    EXPECT_EQ(PresentManager::GetState(), PresentManager::State::Waiting);
    EXPECT_EQ(PresentManager::GetTime(), kStart + 60);
    At(60);
    At(61);
    EXPECT_EQ(log().raised, std::vector<std::string>{"PresentBecameAvailable"}) << "raised once";
    Events::PresentReceived.Call();
    EXPECT_EQ(PresentManager::GetIndex(), 1);
    // The wait for the second present starts when the first is received, at second 61, and lasts
    // its 120 seconds; it does not start at second 60, when the first fell due.
    EXPECT_EQ(PresentManager::GetTime(), kStart + 61 + 120);
    Events::PresentReceived.Call();
    // The list has two entries, so the index after 1 is 0 again.
    EXPECT_EQ(PresentManager::GetIndex(), 0);
}

TEST_F(RewardsTest, AStoredPresentIndexOutOfRangeIsWrapped) {
    Configure(false, 0);
    StorageManager::SetInt("present.time", kStart - 10);
    StorageManager::SetInt("present.index", 7);
    PresentManager::EnsureInitialized();
    // 7 modulo 2 is 1, the last entry of the list.
    EXPECT_EQ(PresentManager::GetIndex(), 1);
    EXPECT_EQ(PresentManager::GetState(), PresentManager::State::Waiting);
}

// Both timers and the main-thread queue run every frame; a waiting frame must not allocate.
TEST_F(RewardsTest, AWaitingFrameAllocatesNothing) {
    Configure(false, 0);
    Launch();
    // Claiming puts the rewards timer into a wait of a whole day, and the first present is due
    // only at second 60, so neither timer changes state during the counted frames.
    RewardsManager::ReceiveReward();
    PresentManager::EnsureInitialized();
    // One frame runs before the count is taken, so whatever is set up once on a first frame does
    // not count.
    At(1);
    const std::size_t before = tavrin::test::AllocationCount();
    // Up to a second before the first present falls due (its event goes to the test's log).
    for (int frame = 2; frame < 59; ++frame) {
        At(frame);
        engine::native::MainThreadQueue::Pump(frame);
    }
    EXPECT_EQ(tavrin::test::AllocationCount(), before);
}

}  // namespace
}  // namespace Tavrin::Managers
