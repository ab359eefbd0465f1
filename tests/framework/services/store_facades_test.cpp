/*
 * Exercises purchases, sharing, store reviews, player services, the build record and the defaults
 * of facades with nothing bound. Fixtures put recording lambdas into a facade's slots to see what
 * is asked of the native side, and tests raise events to play its answers. Purchases and shares
 * hold a callback between request and answer, so many checks are about it being used once and
 * about offline requests failing at once without disturbing it. Slots, encoders and platforms are
 * set after ServiceTest::SetUp, which resets the facades.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/texture.h"
#include "framework/resources/resource_text.h"
#include "framework/services/build.h"
#include "framework/services/dialogs.h"
#include "framework/services/internal.h"
#include "framework/services/media.h"
#include "framework/services/purchases.h"
#include "framework/services/services.h"
#include "framework/services/share.h"
#include "service_test.h"

namespace Tavrin {
namespace {

using Testing::ServiceTest;
using Strings = std::vector<std::string>;
using Result = Purchases::Result;

// Starts with one valid product, "coins", and records outgoing requests, so a test can tell a
// request that was sent from one refused beforehand.
class PurchasesTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Purchases::slots().purchaseProduct.Append([this](const std::string& id) { requests.push_back(id); });
        Purchases::slots().restoreProducts.Append([this] { requests.push_back("restore"); });
        // Without this report PurchaseProduct("coins") would throw, as it does for "gems". It also
        // means that a test reporting "coins" again is making the second report.
        Events::PurchaseValidProductReceived.Call("coins", "Coins", "1.99");
    }
    // Holds the ids asked for and the word "restore", in the order in which they were sent.
    Strings requests;
};

TEST_F(PurchasesTest, ValidationEmptiesTheMapsAndAsksForTheConfiguredIds) {
    std::vector<std::vector<std::string>> asked;
    Purchases::slots().validateProducts.Append(
        [&asked](const std::vector<std::string>& ids) { asked.push_back(ids); });
    ServiceSettings settings;
    settings.products = {"coins", "no_ads"};
    // The lambda holds its own copy of the settings, so the source does not depend on the local
    // variable.
    ServiceSettings::SetSource([settings] { return settings; });
    // Puts an entry in the invalid map as well, so that finding both maps empty later proves that
    // they were cleared and had not simply been empty from the start.
    Events::PurchaseInvalidProductReceived.Call("old");
    ASSERT_TRUE(Purchases::IsProductValid("coins"));

    // Loading starts the validation: both maps are emptied and the slot is called once with the
    // two configured ids. "coins" stays unknown until the native side reports it again.
    Events::ApplicationLoaded.Call();
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"coins", "no_ads"}}));
    EXPECT_TRUE(Purchases::GetValidProducts().empty());
    EXPECT_TRUE(Purchases::GetInvalidProducts().empty());
}

TEST_F(PurchasesTest, ProductReportedTwiceFailsAndKeepsTheFirst) {
    try {
        // The exception thrown by the handler passes through Call to the caller, so the test can
        // catch it here and read its message.
        Events::PurchaseValidProductReceived.Call("coins", "Other", "9.99");
        FAIL() << "a second report of one id is an error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(
            e.what(),
            "Product with ID <b>coins</b> has already been added to <b>valid products</b> dictionary.");
    }
    EXPECT_EQ(Purchases::GetValidProducts().at("coins").GetTitle(), "Coins");
    // The invalid map follows the same rule: the first report of "gone" is stored, and the second
    // throws.
    Events::PurchaseInvalidProductReceived.Call("gone");
    EXPECT_THROW(Events::PurchaseInvalidProductReceived.Call("gone"), std::invalid_argument);
}

TEST_F(PurchasesTest, InvalidProductCannotBeBought) {
    try {
        // No report has named "gems", so the call throws before it reaches the purchase slot, and
        // the request list stays empty.
        Purchases::PurchaseProduct("gems", [](Result) {});
        FAIL();
    } catch (const InvalidProductException& e) {
        EXPECT_STREQ(e.what(), "You are trying to purchase a product which is not valid: gems");
    }
    EXPECT_TRUE(requests.empty());
}

TEST_F(PurchasesTest, OfflineRequestsFailAtOnceAndSendNothing) {
    std::vector<Result> purchase;
    std::vector<std::pair<Result, std::string>> restore;
    // This restore is sent while online and stays pending. The "#1" and "#2" suffixes show which
    // of the two callbacks was answered.
    Purchases::RestoreProducts(
        [&restore](Result r, const std::string& id) { restore.emplace_back(r, id + "#1"); });
    GoOffline();
    Purchases::PurchaseProduct("coins", [&purchase](Result r) { purchase.push_back(r); });
    Purchases::RestoreProducts(
        [&restore](Result r, const std::string& id) { restore.emplace_back(r, id + "#2"); });
    // The offline answers arrive before the calls return. The failed restore carries an empty id,
    // so only its suffix "#2" is left in the text.
    EXPECT_EQ(purchase, std::vector<Result>{Result::Failed});
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_EQ(restore[0], std::make_pair(Result::Failed, std::string("#2")));
    EXPECT_EQ(requests, Strings{"restore"}) << "only the online restore was sent";

    Events::RestoreSucceed.Call("coins");
    ASSERT_EQ(restore.size(), 2u);
    EXPECT_EQ(restore[1], std::make_pair(Result::Succeed, std::string("coins#1")))
        << "the offline request left the pending callback alone";
}

TEST_F(PurchasesTest, APendingCallbackIsUsedOnceAndTheLatestRequestWins) {
    std::vector<std::string> answers;
    // The result is written as its enum number, so "second:3" stands for Cancelled and "third:2"
    // for Failed.
    auto callback = [&answers](const char* name) {
        return [&answers, name](Result r) { answers.push_back(name + std::to_string(static_cast<int>(r))); };
    };
    Purchases::PurchaseProduct("coins", callback("first:"));
    // Both requests are sent, but one callback is kept, so this one replaces "first:", which is
    // never answered. Cancelled then uses it up, and the Succeed that follows finds nothing to
    // call.
    Purchases::PurchaseProduct("coins", callback("second:"));
    Events::PurchaseCancelled.Call();
    Events::PurchaseSucceed.Call();  // a repeated result
    EXPECT_EQ(answers, Strings{"second:3"});
    EXPECT_EQ(requests, (Strings{"coins", "coins"}));

    // A used-up callback does not block later purchases: this request stores a new one, which
    // receives the next result.
    Purchases::PurchaseProduct("coins", callback("third:"));
    Events::PurchaseFailed.Call();
    EXPECT_EQ(answers, (Strings{"second:3", "third:2"}));
}

// Records the texts and file names passed to the share slots and the texture paths passed to the
// encoder, so both ends of a share can be checked.
class ShareTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Internal::slots().getStoreLink.Append([]() -> Internal::Text { return "https://store/app"; });
        Share::slots().shareText.Append([this](const std::string& text) { sent.push_back("text:" + text); });
        Share::slots().sharePicture.Append(
            [this](const std::string& file) { sent.push_back("picture:" + file); });
        Share::slots().sharePictureWithText.Append(
            [this](const std::string& text, const std::string& file) { sent.push_back(text + "|" + file); });
        // Any non-empty result will do here, since the tests check that the file exists and not
        // what it holds. An empty result makes the share fail.
        Share::SetPictureEncoder([this](std::string_view path) {
            encoded.emplace_back(path);
            return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
        });
    }
    Strings sent;
    Strings encoded;
};

TEST_F(ShareTest, OperationsSendTheirTextsAndPictures) {
    Share::ShareLink();
    Share::ShareText("hello");
    Share::ShareTextWithLink("hello");
    // With no path given the encoder is asked for "share", so the four texture calls below record
    // "share", "Textures/podium", "share", "Textures/podium".
    Share::ShareTexture();
    Share::ShareTextureWithText("caption", "Textures/podium");
    Share::ShareTextureWithTextAndLink("caption");
    Share::ShareTextureWithLink("Textures/podium");
    // A text and the link are joined by a line break, and a link without a text becomes the text
    // itself. The picture slots get the same file name whichever texture was encoded.
    EXPECT_EQ(sent, (Strings{"text:https://store/app", "text:hello", "text:hello\nhttps://store/app",
                             "picture:share.picture.png", "caption|share.picture.png",
                             "caption\nhttps://store/app|share.picture.png",
                             "https://store/app|share.picture.png"}));
    EXPECT_EQ(encoded, (Strings{"share", "Textures/podium", "share", "Textures/podium"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "share.picture.png"));
}

TEST_F(ShareTest, OfflineFailsAtOnceAndResultsAreUsedOnce) {
    std::vector<Share::Result> results;
    auto remember = [&results](Share::Result r) { results.push_back(r); };
    // Sent while online, so its callback waits. The offline share answers Failed without replacing
    // it, the first ShareSucceed then answers it, and the second has no callback left.
    Share::ShareText("online", remember);
    GoOffline();
    Share::ShareText("offline", remember);
    EXPECT_EQ(results, std::vector<Share::Result>{Share::Result::Failed});
    Events::ShareSucceed.Call();
    Events::ShareSucceed.Call();
    EXPECT_EQ(results, (std::vector<Share::Result>{Share::Result::Failed, Share::Result::Succeed}));
    EXPECT_EQ(sent, Strings{"text:online"});
}

// Both ways a picture can fail to be saved: nothing to encode, and a folder that cannot be written.
TEST_F(ShareTest, APictureThatCannotBeSavedFailsTheShareAndSendsNothing) {
    const auto blocked = folder / "blocked";
    std::filesystem::create_directories(folder);
    std::ofstream(blocked) << "a file where the folder should be";
    const struct {
        const char* name;
        bool encodes;
        std::filesystem::path dataFolder;
    } cases[] = {{"unencodable", false, folder}, {"unwritable", true, blocked}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        if (!c.encodes)
            Share::SetPictureEncoder([](std::string_view) { return std::vector<std::uint8_t>{}; });
        engine::device::SetPersistentDataFolder(c.dataFolder);
        std::vector<Share::Result> results;
        Share::ShareTextureWithText("caption", "Textures/podium",
                                    [&results](Share::Result r) { results.push_back(r); });
        EXPECT_EQ(results, std::vector<Share::Result>{Share::Result::Failed});
        EXPECT_TRUE(sent.empty());
        // A success arriving after the failure must not reach the callback a second time, so the
        // count stays at 1.
        Events::ShareSucceed.Call();
        EXPECT_EQ(results.size(), 1u) << "no callback is left pending";
    }
}

TEST_F(ServiceTest, ReviewIsAskedForOnceThenTheStoreOpens) {
    Strings calls;
    ServiceSettings settings;
    settings.applicationId = "1234";
    ServiceSettings::SetSource([settings] { return settings; });
    // Both slots write to one list, which shows the order: the first OpenReview asks for a review
    // and the second opens the store instead.
    Media::slots().openReview.Append([&calls](const std::string& id, const std::string& bundle) {
        calls.push_back("review " + id + " " + bundle);
    });
    Media::slots().openStore.Append([&calls](const std::string& id, const std::string& bundle) {
        calls.push_back("store " + id + " " + bundle);
    });
    log().Watch({"ReviewOpened"});
    Media::OpenReview();
    Media::OpenReview();
    EXPECT_EQ(calls, (Strings{"review 1234 com.tavrin.racer", "store 1234 com.tavrin.racer"}));
    // The event is raised by both calls, whichever slot was used.
    EXPECT_EQ(log().raised, (Strings{"ReviewOpened", "ReviewOpened"}));
    // Stored() resets the storage manager before reading, so the 1 must have been saved and not
    // just kept in memory.
    EXPECT_EQ(Stored("media.review"), 1);
}

class ServicesTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Services::Platform platform;
        // Keeps the answer instead of giving it, so that a test can look at the time between the
        // start of a sign-in and its result.
        platform.authenticate = [this](std::function<void(bool)> done) {
            ++signIns;
            pendingSignIn = std::move(done);
        };
        // Answers success at once and cuts the value to a whole number, so 50.f is recorded as
        // "wings=50".
        platform.reportProgress = [this](const std::string& id, float value, std::function<void(bool)> done) {
            reports.push_back(id + "=" + std::to_string(static_cast<int>(value)));
            done(true);
        };
        Services::SetPlatform(platform);
    }
    std::function<void(bool)> pendingSignIn;
    int signIns = 0;
    Strings reports;
};

// Nobody signs in on the desktop: no name and no picture, until a platform that has them is set;
// one that leaves them out keeps what was there.
TEST_F(ServicesTest, ThePlayersNameAndPictureComeFromThePlatform) {
    EXPECT_EQ(Services::GetPlayerName(), "");
    EXPECT_EQ(Services::GetPlayerImage(), nullptr);
    const auto picture = std::make_shared<engine::render::Texture>(2, 2, "player");
    Services::Platform signedIn;
    signedIn.playerName = [] { return std::string("Ann"); };
    signedIn.playerImage = [picture] { return picture; };
    Services::SetPlatform(signedIn);
    // An empty platform sets none of the functions, so the name and picture given just before must
    // remain.
    Services::SetPlatform({});
    EXPECT_EQ(Services::GetPlayerName(), "Ann");
    EXPECT_EQ(Services::GetPlayerImage(), picture);
}

TEST_F(ServicesTest, FailedSignInStopsAutomaticConnectsUntilAManualOne) {
    std::vector<Services::Result> answers;
    auto remember = [&answers](Services::Result r) { answers.push_back(r); };
    // Its callback waits for the sign-in. The second call is refused at once, giving one answer;
    // the failed sign-in then answers this one, and the third call is refused, which makes 3
    // answers from a single sign-in.
    Services::UpdateAchievement("wings", remember);  // automatic: signs in
    ASSERT_EQ(signIns, 1);
    Services::UpdateAchievement("wings", remember);  // refused while signing in
    EXPECT_EQ(answers, std::vector<Services::Result>{Services::Result::Failed});
    // The exchange empties the member before the answer runs, so a sign-in started from inside
    // that answer would be kept and not wiped afterwards.
    std::exchange(pendingSignIn, nullptr)(false);
    Services::UpdateAchievement("wings", remember);  // refused after a failure
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(answers.size(), 3u);

    bool connected = false;
    // Connecting by hand is allowed after a failure, and once it succeeds the next update is
    // reported without another sign-in.
    Services::Connect([&connected](bool c) { connected = c; });
    ASSERT_EQ(signIns, 2) << "a manual connect signs in again";
    std::exchange(pendingSignIn, nullptr)(true);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(Services::IsConnected());
    Services::UpdateAchievement("wings", 50.f, remember);
    EXPECT_EQ(reports, Strings{"wings=50"});
    EXPECT_EQ(answers.back(), Services::Result::Succeed);
    // Disconnect throws even though the player is connected at this point.
    EXPECT_THROW(Services::Disconnect(), std::logic_error);
}

TEST_F(ServicesTest, OfflineConnectAnswersFalseWithoutSigningIn) {
    GoOffline();
    // Starts as true so that ending up false proves that the callback ran.
    bool answered = true;
    Services::Connect([&answered](bool c) { answered = c; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(signIns, 0);
}

TEST_F(ServiceTest, BuildRecordIsReadFromItsTextOrMissing) {
    // Answers for one path and reports others as missing. The text holds one "name: value" pair
    // per line, "id: 42" is read as the number 42, and the unknown name "extra" does not make the
    // reading fail.
    ResourceText::SetReader([](std::string_view path) -> std::optional<std::string> {
        if (path != "Settings/build") return std::nullopt;
        return std::string("id: 42\nnumber: 7\nversion: 1.2.3\ncommit: abc\nbranch: main\nextra: ignored\n");
    });
    EXPECT_EQ(Build::GetInfo().id, 42);
    EXPECT_EQ(Build::GetInfo().branch, "main");
}

TEST_F(ServiceTest, MissingBuildRecordFailsWithItsMessage) {
    try {
        (void)Build::GetInfo();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Build info is only available when you build with Tavrin Continues Integration.");
    }
}

TEST_F(ServiceTest, UnboundAppFacadesAnswerTheirDefaults) {
    EXPECT_FALSE(Notifications::IsPermissionsGranted());
    EXPECT_FALSE(Permissions::IsPrivacySettingsAvailable());
    EXPECT_FALSE(Permissions::IsPrivacySettingsAccepted());
    EXPECT_EQ(Internal::GetStoreLink(), std::nullopt);
    EXPECT_EQ(Internal::GetBuild(), std::nullopt);
    EXPECT_EQ(Internal::GetPackageName(), "com.tavrin.racer");
    EXPECT_TRUE(Services::IsAvailable());
    EXPECT_FALSE(Services::IsConnected());
    // Actions with nothing bound do nothing and fail nothing.
    Alert::Show("title", "message");
    // There is nothing to compare for these calls; an exception from one of them would fail the
    // test.
    Notifications::RequestPermissions();
    Notifications::CreateNotification("text", 60);
    Permissions::ShowPrivacySettings();
    Media::OpenLink("https://tavrin.example");
    Media::OpenMail();
}

}  // namespace
}  // namespace Tavrin
