/*
 * Checks the desktop replacements for the phone side: a bridge that answers static calls by class
 * and method name, and a publisher SDK that shows ads and writes analytics. Bridge results are
 * posted to the main-thread queue and reach the receiver on the object named "events" at the next
 * Pump. Ads report through callbacks, either when the scripted overlay is closed or, with no
 * overlay, after a set number of seconds. The time given to Pump is the clock for both ad pacing
 * and headless ads, so the tests move time by pumping.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/native/desktop_bridge.h"
#include "engine/native/desktop_publisher_sdk.h"
#include "engine/native/main_thread_queue.h"
#include "engine/native/native_message.h"
#include "scripted_overlay.h"
#include "support/case_folder.h"

namespace engine::native {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Writes down every message it takes.
class Recorder : public Component, public MessageReceiver {
  public:
    // The views are copied into one string, so a message reads "OnShare:Succeed". Returning true
    // marks it as taken, which DeliverNativeMessage passes on to its caller.
    bool ReceiveNativeMessage(std::string_view method, std::string_view text) override {
        messages.push_back(std::string(method) + ":" + std::string(text));
        return true;
    }
    Strings messages;
};

class StandInTest : public ::testing::Test {
  protected:
    // The queue and the data folder are shared by the whole process, so both are reset here, and
    // files left by an earlier run are removed before anything is written. The recorder sits on an
    // object called "events" because messages find their receiver by object name.
    void SetUp() override {
        folder = tavrin::test::CaseFolder("tavrin-native");
        fs::remove_all(folder);
        device::SetPersistentDataFolder(folder);
        MainThreadQueue::Clear();
        recorder = &SceneObject::Create("events")->AddComponent<Recorder>();
    }
    void TearDown() override {
        // Queued work may still refer to objects local to the test body, which are gone by now, so
        // it must not stay for a later Pump.
        MainThreadQueue::Clear();
        device::SetPersistentDataFolder({});
        fs::remove_all(folder);
    }

    World world;
    fs::path folder;
    Recorder* recorder = nullptr;
};

// One static call with the value it must return at once and the messages that must follow later.
// An answer given as {} stands for a default-constructed Value.
struct BridgeCase {
    const char* className;
    const char* method;
    std::vector<Value> args;
    Value answer;
    Strings messages;  // sent back, seen after one pump
};

TEST_F(StandInTest, DesktopBridgeAnswersLikeTheJavaSide) {
    // The rows share one bridge and run in order, so state carries over: isPermissionsGranted
    // answers false, requestPermissions is accepted, and the same question then answers true.
    // validateProducts sends one message per product, so "coins" comes back as
    // "com.tavrin.racer.coins|coins|0.99 EUR".
    const BridgeCase cases[] = {
        {"com.tavrin.purchases.Purchases",
         "validateProducts",
         {std::string("coins"), std::string("no_ads")},
         std::string(),
         {"OnPurchase:ValidProductReceived|com.tavrin.racer.coins|coins|0.99 EUR",
          "OnPurchase:ValidProductReceived|com.tavrin.racer.no_ads|no_ads|0.99 EUR"}},
        {"com.tavrin.purchases.Purchases",
         "purchaseProduct",
         {std::string("coins")},
         {},
         {"OnPurchase:Succeed"}},
        {"com.tavrin.purchases.Purchases", "restoreProducts", {}, {}, {"OnRestore:Failed"}},
        {"com.tavrin.share.Share", "shareText", {std::string("look at this")}, {}, {"OnShare:Succeed"}},
        {"com.tavrin.notifications.Notifications", "isPermissionsGranted", {}, false, {}},
        {"com.tavrin.notifications.Notifications",
         "requestPermissions",
         {},
         {},
         {"OnNotifications:Accepted"}},
        {"com.tavrin.notifications.Notifications", "isPermissionsGranted", {}, true, {}},
        {"com.tavrin.music.Music", "isAvailable", {}, true, {}},
        {"com.tavrin.vibration.Vibration", "isAvailable", {}, false, {}},
        {"com.tavrin.internal.Internal", "getBuildNumber", {}, std::int32_t{1}, {}},
        {"com.tavrin.alert.Alert", "Show", {std::string("Title"), std::string("Text")}, {}, {}},
    };
    DesktopBridge bridge;
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method);
        recorder->messages.clear();
        EXPECT_EQ(bridge.CallStatic(c.className, c.method, c.args), c.answer);
        EXPECT_TRUE(recorder->messages.empty()) << "results come later, never inside the call";
        // Time 0 is enough, because the results are posted without a delay.
        MainThreadQueue::Pump(0.0);
        EXPECT_EQ(recorder->messages, c.messages);
    }
    // The bridge keeps a record of each call. The size is asserted first because the next line
    // reads the first entry.
    ASSERT_EQ(bridge.calls().size(), std::size(cases));
    EXPECT_EQ(bridge.calls()[0].args, cases[0].args);
    // The shared text also goes to a file in the data folder. If the file were missing, the line
    // would stay empty and the check would fail.
    std::ifstream share(folder / "share.txt");
    std::string line;
    std::getline(share, line);
    EXPECT_EQ(line, "look at this");
}

TEST_F(StandInTest, ConfiguredAnswersWinAndResultsCanBeScripted) {
    DesktopBridgeSettings settings;
    // The key is the class name, a dot and the method name. This false replaces the true that the
    // same call gives by default in the table above.
    settings.answers["com.tavrin.music.Music.isAvailable"] = false;
    settings.purchaseResult = "Cancelled";
    DesktopBridge bridge(settings);
    EXPECT_EQ(bridge.CallStatic("com.tavrin.music.Music", "isAvailable", {}), Value(false));
    bridge.CallStatic("com.tavrin.purchases.Purchases", "purchaseProduct",
                      std::vector<Value>{std::string("x")});
    MainThreadQueue::Pump(0.0);
    EXPECT_EQ(recorder->messages, Strings{"OnPurchase:Cancelled"});
}

TEST_F(StandInTest, MessagesToAMissingObjectOrMethodAreDropped) {
    EXPECT_FALSE(DeliverNativeMessage({"nobody", "OnShare", "Succeed"}));
    SceneObject::Create("plain");
    // The object exists this time but has no component that receives messages, so delivery fails
    // just as it does for an unknown name.
    EXPECT_FALSE(DeliverNativeMessage({"plain", "OnShare", "Succeed"}));
    EXPECT_TRUE(DeliverNativeMessage({"events", "OnShare", "Succeed"}));
}

TEST_F(StandInTest, InterstitialShowsTheOverlayAndClosesBackToTheGame) {
    DesktopPublisherSdk sdk;
    ScriptedOverlay overlay;
    sdk.SetOverlay(&overlay);
    int closes = 0;
    ASSERT_TRUE(sdk.ShowInterstitial("ad_interstitial_level_finished", [&closes] { ++closes; }));
    ASSERT_EQ(overlay.shown.size(), 1u);
    EXPECT_EQ(overlay.shown[0].tag, "ad_interstitial_level_finished");
    EXPECT_TRUE(overlay.shown[0].skippableBeforeEnd);
    // The refused request must leave its callback alone, so the count stays at 0 until the first
    // ad closes.
    EXPECT_FALSE(sdk.ShowInterstitial("again", [&closes] { ++closes; })) << "one ad at a time";
    EXPECT_EQ(closes, 0);
    overlay.close(false);  // skipped
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(sdk.showingAd());
}

// Paced as a mediation SDK paces interstitials: none before level 3, 60 s between two, none in the
// 30 s after a rewarded ad; each request made at a time on the queue's clock.
TEST_F(StandInTest, InterstitialsArePacedByLevelIntervalAndRewardedAds) {
    DesktopPublisherSdk sdk;
    ScriptedOverlay overlay;
    sdk.SetOverlay(&overlay);
    sdk.SetInterstitialPacing({3, 60.0, 30.0});
    // A row is a moment on the queue's clock and what happens then. The level matters only to
    // Level rows, and shown and name only to Interstitial rows.
    struct Step {
        double at;
        enum { Level, Interstitial, Rewarded } what;
        int level = 0;
        bool shown = false;
        const char* name = "";
    };
    // The ad shown at 50 closes at 51, so the request at 100 comes after 49 s and is refused,
    // while the one at 111 comes after exactly 60 s and is granted. At 220 the last interstitial
    // closed 108 s ago, so only the rewarded ad at 200 can hold it back; by 231 that is 31 s ago.
    const Step steps[] = {
        {0, Step::Level, 1},
        {10, Step::Interstitial, 0, false, "level 1"},
        {20, Step::Level, 2},
        {30, Step::Interstitial, 0, false, "level 2"},
        {40, Step::Level, 3},
        {50, Step::Interstitial, 0, true, "level 3"},
        {100, Step::Interstitial, 0, false, "59 s after the last closed"},
        {111, Step::Interstitial, 0, true, "60 s after"},
        {200, Step::Rewarded},
        {220, Step::Interstitial, 0, false, "20 s after a rewarded ad"},
        {231, Step::Interstitial, 0, true, "30 s after"},
    };
    int closes = 0;
    for (const Step& step : steps) {
        // The clock has to move before the step acts, because the SDK compares its requests
        // against the time of the last Pump.
        MainThreadQueue::Pump(step.at);
        switch (step.what) {
            case Step::Level:
                sdk.LevelStarted(step.level);
                break;
            case Step::Rewarded:
                sdk.ShowRewarded("ad_rewarded_extra_coins", nullptr);
                // Closed without another Pump, so the rewarded ad ends at 200 on the clock.
                overlay.close(true);
                break;
            case Step::Interstitial: {
                SCOPED_TRACE(step.name);
                const std::size_t before = overlay.shown.size();
                EXPECT_EQ(sdk.ShowInterstitial("ad_interstitial_level_finished", [&closes] { ++closes; }),
                          step.shown);
                // The return value alone would not show whether an ad really opened, so the
                // overlay's own list has to grow by one or stay as it was.
                EXPECT_EQ(overlay.shown.size(), before + (step.shown ? 1 : 0));
                if (step.shown) {
                    MainThreadQueue::Pump(step.at + 1);  // closed a second later
                    overlay.close(false);
                }
                break;
            }
        }
    }
    EXPECT_EQ(closes, 3) << "a refused interstitial never calls its close: the facade does";

    // A new run in the same process starts its clock again: the old closes are long ago.
    MainThreadQueue::Pump(5);
    // The clock has gone back from 232 to 5. A plain difference would be -227 s, which is below
    // the 60 s interval, so the SDK must not read a negative gap as too recent.
    EXPECT_TRUE(sdk.ShowInterstitial("ad_interstitial_level_finished", nullptr));
}

TEST_F(StandInTest, RewardedPaysOnlyWhenTheOverlayRanToItsEnd) {
    DesktopPublisherSdk sdk;
    ScriptedOverlay overlay;
    sdk.SetOverlay(&overlay);
    std::vector<bool> rewards;
    sdk.ShowRewarded("ad_rewarded_extra_coins", [&rewards](bool r) { rewards.push_back(r); });
    // Unlike an interstitial, a rewarded ad cannot be skipped before its end.
    EXPECT_FALSE(overlay.shown[0].skippableBeforeEnd);
    EXPECT_TRUE(rewards.empty());
    overlay.close(false);
    sdk.ShowRewarded("ad_rewarded_extra_coins", [&rewards](bool r) { rewards.push_back(r); });
    overlay.close(true);
    // The callback runs once for each ad, with false when it was cut short, so a caller hears
    // about both outcomes.
    EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
}

TEST_F(StandInTest, HeadlessOverlayReportsAfterItsSeconds) {
    DesktopPublisherSettings settings;
    settings.rewardedSeconds = 2.f;
    DesktopPublisherSdk sdk(settings);
    // No overlay is set in this test. The ad's 2 s are counted from the last pumped time, so
    // pumping 5.0 first makes the result due at 7.0: not yet at 6.9, and delivered at exactly 7.0.
    MainThreadQueue::Pump(5.0);
    std::vector<bool> rewards;
    sdk.ShowRewarded("tag", [&rewards](bool r) { rewards.push_back(r); });
    EXPECT_FALSE(sdk.IsRewardedReady("tag")) << "busy while the ad runs";
    MainThreadQueue::Pump(6.9);
    EXPECT_TRUE(rewards.empty());
    MainThreadQueue::Pump(7.0);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_TRUE(sdk.IsRewardedReady("tag"));
}

TEST_F(StandInTest, AnalyticsGoToJsonLinesAndConsentAnswersItsSetting) {
    DesktopPublisherSdk sdk;
    sdk.LevelStarted(3);
    sdk.LevelCompleted(3, 250);
    sdk.ItemGained("dragon", 0, PublisherSdk::kSourceAds, {{"type", "gliders"}});
    // The file is read while the SDK still exists, so each event must have reached the disk by the
    // time its call returns.
    std::ifstream in(folder / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    // Comparing the whole object also rules out extra fields, while the lines below check single
    // fields only.
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "level_started"}, {"level", 3}}));
    EXPECT_EQ(lines[1]["score"], 250);
    EXPECT_EQ(lines[2]["custom"]["type"], "gliders");
    EXPECT_EQ(lines[2]["source"], 2);

    // The answer has three states: no value until the setting is given, then true or false.
    EXPECT_EQ(sdk.IsConsentApplicable(), std::nullopt);
    sdk.settings().consentApplicable = true;
    EXPECT_EQ(sdk.IsConsentApplicable(), true);
    EXPECT_EQ(sdk.promoView(), nullptr);
}

}  // namespace
}  // namespace engine::native
