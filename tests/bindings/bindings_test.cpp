/*
 * Drives the service facades and game events with the bindings registered, and checks what comes
 * out at the far end: the Java calls a scripted bridge records, or the calls a fake publisher SDK
 * records. The fixture installs both fakes as the process-wide bridge and SDK, then registers the
 * bindings and runs the earliest load phase, so each test begins with the facades already wired.
 * Answers travel the other way too, from the fakes' canned values and callbacks back through the
 * facades. State kept outside the fixture, such as the store host, the vibration clock and the
 * canvas lookup, is put back by the test that sets it.
 */
#include <gtest/gtest.h>

#include "bindings/android/android_bindings.h"
#include "bindings/publisher/publisher_bindings.h"
#include "bindings/registration.h"
#include "engine/core/load_phases.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/native/desktop_publisher_sdk.h"
#include "engine/native/scripted_overlay.h"
#include "fakes.h"
#include "framework/services/advertising.h"
#include "framework/services/analytics.h"
#include "framework/services/dialogs.h"
#include "framework/services/internal.h"
#include "framework/services/media.h"
#include "framework/services/music.h"
#include "framework/services/not_implemented.h"
#include "framework/services/publisher.h"
#include "framework/services/purchases.h"
#include "framework/services/service_test.h"
#include "framework/services/share.h"
#include "framework/services/vibration.h"

namespace Tavrin {
namespace {

using Strings = std::vector<std::string>;

// Every binding run through the earliest load phase against a scripted bridge and SDK.
class BindingsTest : public Testing::ServiceTest {
  protected:
    // The fakes go in before the phase runs, so a binding that reaches for the bridge or SDK while
    // it is being set up finds them. Clearing first leaves just the handlers registered here to
    // run.
    void SetUp() override {
        ServiceTest::SetUp();
        engine::native::SetBridge(&bridge);
        engine::native::SetSdk(&sdk);
        engine::LoadPhases::Clear();
        Bindings::RegisterLoadPhases();
        engine::LoadPhases::Run(engine::LoadPhase::Earliest);
    }
    // The bridge and SDK are members of the fixture and die with it, so the global pointers to
    // them are dropped here, before the base class cleans up. The load phases are emptied for the
    // next test to register again.
    void TearDown() override {
        engine::native::SetBridge(nullptr);
        engine::native::SetSdk(nullptr);
        engine::LoadPhases::Clear();
        ServiceTest::TearDown();
    }

    Testing::FakeBridge bridge;
    Testing::FakeSdk sdk;
};

// One row of a table: an action on the facades and the complete log it must leave, in order. An
// extra call fails the row just as a missing one does.
struct CallCase {
    const char* name;
    std::function<void()> act;
    Strings calls;
};

TEST_F(BindingsTest, FacadeCallsReachTheJavaClasses) {
    ServiceSettings settings;
    settings.products = {"coins", "no_ads"};
    settings.applicationId = "1234";
    // The source holds its own copy of the settings, so it does not depend on this test's local
    // variable.
    ServiceSettings::SetSource([settings] { return settings; });
    // Announces the product as valid ahead of the table, whose purchase row then buys it.
    Events::PurchaseValidProductReceived.Call("coins", "Coins", "1");
    const std::string picture = (folder / "share.picture.png").string();
    // A share only goes out once its picture is saved.
    Share::SetPictureEncoder([](std::string_view) { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}; });
    // Rows run from top to bottom on the same facades, so their order matters. The expected text
    // shows what each binding passes on: OpenStore("1234", "pkg") hands Java the package alone, a
    // delay of 3600 arrives as a Java long, and Style::Medium arrives as 1. The two picture rows
    // differ as well: the plain share sends the bare file name, the one with text the full path.
    const CallCase cases[] = {
        {"alert", [] { Alert::Show("Oops", "Try again"); }, {R"(Alert.Show("Oops", "Try again"))"}},
        {"review", [] { Media::OpenReview(); }, {R"(Media.openReview("com.tavrin.racer"))"}},
        {"store", [] { Media::OpenStore("1234", "pkg"); }, {R"(Media.openStore("pkg"))"}},
        {"application", [] { Media::OpenApplication("1", "other"); }, {R"(Media.openApplication("other"))"}},
        {"twitter", [] { Media::OpenTwitter("99", "racer"); }, {R"(Media.openTwitter("99", "racer"))"}},
        {"facebook", [] { Media::OpenFacebook("7"); }, {R"(Media.openFacebook("7"))"}},
        {"instagram", [] { Media::OpenInstagram("racer"); }, {R"(Media.openInstagram("racer"))"}},
        {"youtube", [] { Media::OpenYoutube("channel/x"); }, {R"(Media.openYoutube("channel/x"))"}},
        {"link",
         [] { Media::OpenLink("https://tavrin.example"); },
         {R"(Media.openLink("https://tavrin.example"))"}},
        {"music", [] { Music::IsAvailable(); }, {"Music.isAvailable()"}},
        {"request", [] { Notifications::RequestPermissions(); }, {"Notifications.requestPermissions()"}},
        {"create",
         [] { Notifications::CreateNotification("Come back", 3600); },
         {R"(Notifications.createNotification("Come back", 3600L))"}},
        {"clear", [] { Notifications::ClearNotifications(); }, {"Notifications.clearNotifications()"}},
        {"granted", [] { Notifications::IsPermissionsGranted(); }, {"Notifications.isPermissionsGranted()"}},
        {"purchase",
         [] { Purchases::PurchaseProduct("coins", {}); },
         {R"(Purchases.purchaseProduct("coins"))"}},
        {"restore", [] { Purchases::RestoreProducts({}); }, {"Purchases.restoreProducts()"}},
        // After the purchase: validation empties the product maps.
        {"validate",
         [] { Purchases::ValidateProducts(); },
         {R"(Purchases.validateProducts("coins", "no_ads"))"}},
        {"share text", [] { Share::ShareText("hi"); }, {R"(Share.shareText("hi"))"}},
        {"share texture", [] { Share::ShareTexture(); }, {R"(Share.sharePicture("share.picture.png"))"}},
        {"share texture with text",
         [] { Share::ShareTextureWithText("look", "share"); },
         {R"(Share.sharePictureWithText("look", ")" + picture + "\")"}},
        {"vibrate", [] { Vibration::Vibrate(Vibration::Style::Medium); }, {"Vibration.vibrate(1)"}},
        {"vibration available", [] { Vibration::IsAvailable(); }, {"Vibration.isAvailable()"}},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting up and earlier rows may have logged calls; emptying the log here lets each row
        // be compared on its own.
        bridge.calls.clear();
        c.act();
        EXPECT_EQ(bridge.calls, c.calls);
    }
}

// Canned answers are keyed by the full class name and method, unlike the short names in the call
// log. The build number also changes type on the way: the integer 1207 comes back as the string
// "1207".
TEST_F(BindingsTest, JavaAnswersComeBackToTheFacades) {
    bridge.answers["com.tavrin.internal.Internal.getBuildNumber"] = std::int32_t{1207};
    bridge.answers["com.tavrin.music.Music.isAvailable"] = false;
    bridge.answers["com.tavrin.vibration.Vibration.isAvailable"] = true;
    bridge.answers["com.tavrin.notifications.Notifications.isPermissionsGranted"] = true;
    EXPECT_EQ(Internal::GetBuild(), "1207");
    EXPECT_FALSE(Music::IsAvailable()) << "the binding replaces the default true";
    EXPECT_TRUE(Vibration::IsAvailable()) << "the binding replaces the default false";
    EXPECT_TRUE(Notifications::IsPermissionsGranted());
}

TEST_F(BindingsTest, UnsupportedOperationsThrow) {
    const std::function<void()> calls[] = {
        [] { Media::ChangeIcon("gold"); },
        [] { Media::OpenMail(); },
        [] { Notifications::CancelPermissions(); },
        [] { Permissions::HidePrivacySettings(); },
        [] { (void)Permissions::IsPrivacySettingsAccepted(); },
        [] { (void)Publisher::GetPublisherTwitterId(); },
        [] { (void)Publisher::GetPublisherApplovinId(); },
    };
    for (const auto& call : calls) EXPECT_THROW(call(), NotImplementedException);
    // The exceptions are raised on the C++ side: no call got as far as Java first.
    EXPECT_TRUE(bridge.calls.empty());
}

TEST_F(BindingsTest, StoreLinkIsHttpsAndNeedsItsHost) {
    // With no host set the facade gives no link at all, rather than one with a gap in it. Once the
    // host is known, the link is the https scheme, the host, the details path and the package
    // name.
    EXPECT_EQ(Internal::GetStoreLink(), std::nullopt);
    Bindings::Internal::Android::SetStoreHost("store.example");
    EXPECT_EQ(Internal::GetStoreLink(), "https://store.example/store/apps/details?id=com.tavrin.racer");
    EXPECT_TRUE(bridge.calls.empty()) << "the link is built here, not asked of Java";
    // The host outlives the fixture, so it is emptied again; the first check above relies on
    // starting without one.
    Bindings::Internal::Android::SetStoreHost({});
}

// At namespace scope because the clock lambda captures nothing, yet must see each time the loop
// sets.
std::int64_t fakeNow = 0;

TEST_F(BindingsTest, VibrationsCloserThanTwentyMillisecondsAreMerged) {
    Bindings::Vibration::Android::SetClock([] { return fakeNow; });
    // The gap is measured from the last vibration that went out, not from the last one asked for.
    // 10 is dropped; 25 passes, being 25 after 0 although just 15 after the dropped one; 44 is 19
    // after 25 and is dropped; 45 is exactly 20 after and passes.
    for (std::int64_t at : {0, 10, 25, 44, 45}) {
        fakeNow = 1000 + at;
        Vibration::Vibrate(Vibration::Style::Light);
    }
    EXPECT_EQ(bridge.calls.size(), 3u) << "at 0, 25 and 45 ms";
    Bindings::Vibration::Android::SetClock(nullptr);
}

TEST_F(BindingsTest, FacadeCallsReachThePublisherSdk) {
    // Declared outside the table because the rewarded row's callback fills it later, after that
    // row has been checked.
    std::vector<bool> rewards;
    const CallCase cases[] = {
        {"banner",
         [] {
             Banner::Show();
             Banner::Hide();
         },
         {"ShowBanner", "HideBanner"}},
        {"interstitial",
         [] { Interstitial::Show("ad_interstitial_level_finished"); },
         {"ShowInterstitial ad_interstitial_level_finished"}},
        {"rewarded",
         [&rewards] {
             Incentivized::Show("ad_rewarded_skip_mission", [&rewards](bool r) { rewards.push_back(r); });
         },
         {"IsRewardedReady ad_rewarded_skip_mission", "ShowRewarded ad_rewarded_skip_mission"}},
        {"consent", [] { Permissions::ShowPrivacySettings(); }, {"RevokeConsent"}},
        {"rate", [] { Publisher::EnableAggressivePromotion(); }, {"ShowCustomRatePrompt"}},
        {"levels",
         [] {
             // Four events give three SDK calls: LevelFinished comes with either outcome and is
             // not forwarded, so a level is not reported twice.
             Events::LevelStarted.Call(3);
             Events::LevelSucceed.Call(3, 100);
             Events::LevelFinished.Call(3);
             Events::LevelFailed.Call(4, 5);
         },
         {"LevelStarted 3", "LevelCompleted 3 100", "LevelFailed 4 5"}},
        {"stages",
         [] {
             // The SDK is given the second number of each event, with a 0 after it when the stage
             // ends. StageFinished, like LevelFinished, adds no call.
             Events::StageStarted.Call(1, 2);
             Events::StageSucceed.Call(1, 2);
             Events::StageFailed.Call(1, 3);
             Events::StageFinished.Call(1, 3);
         },
         {"StageStarted 2", "StageCompleted 2 0", "StageFailed 3 0"}},
        {"items",
         [] {
             // The item's name leads and its category travels as the type parameter.
             Events::ItemUnlocked.Call({"gliders", "dragon", 2});
             Events::ItemRejected.Call({"jetpacks", "rocket", 0});
         },
         {"ItemGained dragon 0 2 type=gliders", "ItemLost rocket 0 2 type=jetpacks"}},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        sdk.calls.clear();
        c.act();
        EXPECT_EQ(sdk.calls, c.calls);
    }
    // Plays the SDK's answer to the rewarded ad shown in the table. The list then holds exactly
    // one true, so showing the ad paid nothing by itself.
    sdk.reward(true);
    EXPECT_EQ(rewards, std::vector<bool>{true});
}

// The SDK's answer has three states, and an unknown one counts as not available, the same as a
// definite no.
TEST_F(BindingsTest, PrivacySettingsAreAvailableOnlyWhenTheSdkKnowsTheyApply) {
    for (auto [known, expected] :
         {std::pair{std::optional<bool>(), false}, std::pair{std::optional<bool>(false), false},
          std::pair{std::optional<bool>(true), true}}) {
        sdk.consentApplicable = known;
        EXPECT_EQ(Permissions::IsPrivacySettingsAvailable(), expected);
    }
}

// Records what the binding does to the SDK's promo view.
class FakePromoView : public engine::native::PromoView {
  public:
    void AttachTo(engine::SceneObject& parent) override { calls.push_back("attach " + parent.name()); }
    // Only the y values are logged. std::to_string writes a float with six decimals, hence
    // "0.500000" in the expected list.
    void SetAnchors(glm::vec2 min, glm::vec2 max) override {
        calls.push_back("anchors " + std::to_string(min.y) + " " + std::to_string(max.y));
    }
    void SetLocalScale(glm::vec3 scale) override { calls.push_back("scale " + std::to_string(scale.x)); }
    void SetAnchoredPosition3D(glm::vec3 p) override {
        calls.push_back("position " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    Strings calls;
};

TEST_F(BindingsTest, AMissingPromoViewIsLoggedAndStartUpGoesOn) {
    bool laterHandlerRan = false;
    // Added after the fixture registered the bindings, so it shows that their failure to find a
    // view does not keep other start-up handlers from running.
    const auto later = Events::ApplicationStarted.Add([&laterHandlerRan] { laterHandlerRan = true; });
    EXPECT_NO_THROW(Events::ApplicationStarted.Call());
    EXPECT_TRUE(laterHandlerRan);
    EXPECT_NO_THROW(Square::Show(180, 285));
    Events::ApplicationStarted -= later;  // it points into this test's frame
}

TEST_F(BindingsTest, ThePromoViewIsPlacedOnTheCanvasAndShownWhereAsked) {
    engine::World world;
    engine::SceneObject* canvas = engine::SceneObject::Create("canvas");
    FakePromoView view;
    sdk.view = &view;
    // The view and the canvas lookup are both in place before ApplicationStarted is raised, since
    // the log must open with the attachment to this canvas.
    Bindings::Square::Internal::SetCanvasLookup([canvas] { return canvas; });
    Events::ApplicationStarted.Call();
    Square::Show(180, 285);
    Square::Hide();
    EXPECT_EQ(view.calls, (Strings{"attach canvas", "anchors 0.500000 0.500000", "scale 1.800000",
                                   "position 180,285", "show", "hide"}));
    // The lookup holds a pointer to this test's canvas, so it is removed before the test's world
    // goes away.
    Bindings::Square::Internal::SetCanvasLookup({});
}

// The desktop SDK behind the facades: the game waits for the overlay, and a rewarded ad pays only
// once the overlay has run to its end.
TEST_F(BindingsTest, DesktopAdsHoldTheGameUntilTheOverlayCloses) {
    engine::native::DesktopPublisherSdk desktop;
    engine::native::ScriptedOverlay overlay;
    desktop.SetOverlay(&overlay);
    engine::native::SetSdk(&desktop);

    bool backInGame = false;
    EXPECT_TRUE(Interstitial::Show("ad_interstitial_level_finished", [&backInGame] { backInGame = true; }));
    EXPECT_FALSE(backInGame);
    // Closing with false means the ad did not run to its end. An interstitial resumes the game all
    // the same; a reward needs the true passed further down.
    overlay.close(false);
    EXPECT_TRUE(backInGame);

    std::vector<bool> rewards;
    Incentivized::Show("ad_rewarded_extra_coins", [&rewards](bool r) { rewards.push_back(r); });
    EXPECT_FALSE(Incentivized::IsAvailable("ad_rewarded_extra_coins")) << "one ad at a time";
    EXPECT_TRUE(rewards.empty()) << "nothing is paid while the overlay runs";
    overlay.close(true);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    // An assertion that stops the test, because the next line reads the second entry, the rewarded
    // ad's overlay.
    ASSERT_EQ(overlay.shown.size(), 2u);
    EXPECT_FALSE(overlay.shown[1].skippableBeforeEnd);

    // The settings' pacing reaches the SDK: no interstitial right after a watched rewarded ad, and
    // the game goes on at once.
    ServiceSettings paced;
    // No time is let pass after the rewarded ad above, so the next interstitial falls inside these
    // 30 seconds. Show then returns false but still runs its callback before returning, and no
    // third overlay appears.
    paced.interstitialSecondsAfterRewarded = 30.f;
    ServiceSettings::SetSource([paced] { return paced; });
    backInGame = false;
    EXPECT_FALSE(Interstitial::Show("ad_interstitial_level_finished", [&backInGame] { backInGame = true; }));
    EXPECT_TRUE(backInGame);
    EXPECT_EQ(overlay.shown.size(), 2u);
    ServiceSettings::SetSource({});
    // The desktop SDK is a local of this test, so the fixture's fake takes its place before it is
    // destroyed.
    engine::native::SetSdk(&sdk);
}

}  // namespace
}  // namespace Tavrin
