/*
 * Feeds text messages from the native side to the receiver and checks which events, purchase
 * results and share results come out. The table test calls the receiver directly and compares the
 * list kept by Raised(), which lives as long as the process and is cleared before each row. The
 * round-trip tests queue messages for the "events" object instead, and nothing arrives until the
 * main thread queue is pumped. They need the facades initialized and the receiver created before
 * that pump.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/native/native_message.h"
#include "framework/services/native_message_receiver.h"
#include "framework/services/purchases.h"
#include "framework/services/share.h"
#include "service_test.h"

namespace Tavrin {
namespace {

using Testing::ServiceTest;
using Strings = std::vector<std::string>;

// Every event the receiver can raise, written with its arguments. Subscribed once per process.
Strings& Raised() {
    static Strings raised;
    // The initializer of a local static runs once, on the first call, so later calls add no second
    // set of handlers and one event leaves one entry. The handlers call Raised() themselves, which
    // works because they run after this initializer has ended; entering it again while it runs
    // would be undefined behaviour.
    static const bool subscribed = [] {
        auto plain = [](Event<>& event) {
            (void)event.Add([&event] { Raised().push_back(std::string(event.name())); });
        };
        // The handler keeps a reference to the event itself, not to this loop's pointer, so it
        // stays valid after the loop ends.
        for (Event<>* event :
             {&Events::NotificationsPermissionsAccepted, &Events::NotificationsPermissionsRejected,
              &Events::PrivacyAccepted, &Events::PrivacyRejected, &Events::PromotionHidden,
              &Events::PromotionFailed, &Events::PurchaseSucceed, &Events::PurchaseFailed,
              &Events::PurchaseCancelled, &Events::RestoreFailed, &Events::ShareSucceed, &Events::ShareFailed,
              &Events::ShareCancelled})
            plain(*event);
        (void)Events::PromotionShowed.Add([](bool flag) {
            Raised().push_back(std::string("PromotionShowed(") + (flag ? "true" : "false") + ")");
        });
        (void)Events::PurchaseInvalidProductReceived.Add(
            [](const std::string& id) { Raised().push_back("PurchaseInvalidProductReceived(" + id + ")"); });
        (void)Events::PurchaseValidProductReceived.Add(
            [](const std::string& id, const std::string& title, const std::string& price) {
                // The parts are joined by bare commas with nothing escaped, so a price of "1,99 €"
                // gives "(coins,Bag of coins,1,99 €)", where the last comma belongs to the price.
                Raised().push_back("PurchaseValidProductReceived(" + id + "," + title + "," + price + ")");
            });
        (void)Events::RestoreSucceed.Add(
            [](const std::string& id) { Raised().push_back("RestoreSucceed(" + id + ")"); });
        return true;
    }();
    (void)subscribed;
    return raised;
}

// An empty raised list means that the receiver accepts the method but the text leads to no event.
struct MessageCase {
    const char* method;
    const char* text;
    Strings raised;
};

TEST_F(ServiceTest, NativeMessagesRaiseTheirEvents) {
    // Result words are matched by case, so "accepted" raises nothing, while the promotion flag
    // also takes "TRUE" and "False". The package prefix is removed from ids even when it is
    // repeated: "com.tavrin.racer.com.tavrin.racer.pack" arrives as "pack". Extra fields are
    // tolerated after "Rejected" of OnNotifications but not after "Succeed" of OnShare.
    const MessageCase cases[] = {
        {"OnNotifications", "Accepted", {"NotificationsPermissionsAccepted"}},
        {"OnNotifications", "Rejected|extra", {"NotificationsPermissionsRejected"}},
        {"OnNotifications", "accepted", {}},
        {"OnPrivacy", "Accepted", {"PrivacyAccepted"}},
        {"OnPrivacy", "Rejected", {"PrivacyRejected"}},
        {"OnPromotion", "Showed|true", {"PromotionShowed(true)"}},
        {"OnPromotion", "Showed|TRUE", {"PromotionShowed(true)"}},
        {"OnPromotion", "Showed|False|ignored", {"PromotionShowed(false)"}},
        {"OnPromotion", "Showed", {}},
        {"OnPromotion", "Showed|yes", {}},
        {"OnPromotion", "Hidden", {"PromotionHidden"}},
        {"OnPromotion", "Failed", {"PromotionFailed"}},
        {"OnPurchase", "Succeed", {"PurchaseSucceed"}},
        {"OnPurchase", "Failed", {"PurchaseFailed"}},
        {"OnPurchase", "Cancelled", {"PurchaseCancelled"}},
        {"OnPurchase",
         "InvalidProductReceived|com.tavrin.racer.gems",
         {"PurchaseInvalidProductReceived(gems)"}},
        {"OnPurchase", "InvalidProductReceived", {}},
        {"OnPurchase",
         "ValidProductReceived|com.tavrin.racer.coins|Bag of coins|1,99 €",
         {"PurchaseValidProductReceived(coins,Bag of coins,1,99 €)"}},
        {"OnPurchase",
         "ValidProductReceived|com.tavrin.racer.com.tavrin.racer.pack|Pack|2",
         {"PurchaseValidProductReceived(pack,Pack,2)"}},
        // Id, title and price are fields 1 to 3 wherever the text goes on; fewer fields are refused.
        {"OnPurchase",
         "ValidProductReceived|coins|Coins|0.99|",
         {"PurchaseValidProductReceived(coins,Coins,0.99)"}},
        {"OnPurchase",
         "ValidProductReceived|coins|Coins|0.99|USD",
         {"PurchaseValidProductReceived(coins,Coins,0.99)"}},
        {"OnPurchase", "ValidProductReceived|coins||", {"PurchaseValidProductReceived(coins,,)"}},
        {"OnPurchase", "ValidProductReceived|coins|Title", {}},
        {"OnPurchase", "ValidProductReceived|coins", {}},
        {"OnPurchase", "ValidProductReceived", {}},
        {"OnPurchase", "InvalidProductReceived|gems|extra", {"PurchaseInvalidProductReceived(gems)"}},
        {"OnPurchase", "", {}},
        {"OnRestore", "Succeed|com.tavrin.racer.no_ads", {"RestoreSucceed(no_ads)"}},
        {"OnRestore", "Succeed", {}},
        {"OnRestore", "Succeed|no_ads|", {"RestoreSucceed(no_ads)"}},
        {"OnRestore", "Failed", {"RestoreFailed"}},
        {"OnShare", "Succeed", {"ShareSucceed"}},
        {"OnShare", "Failed", {"ShareFailed"}},
        {"OnShare", "Cancelled", {"ShareCancelled"}},
        {"OnShare", "Succeed|more", {}},
    };
    NativeMessageReceiver receiver;
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " \"" + c.text + "\"");
        // The list is shared by all rows, so without this a row would also see the events of the
        // rows before it.
        Raised().clear();
        // True says that the method name is known, not that an event was raised: "OnPurchase" with
        // an empty text still returns true. An unknown method gives false, as checked after the
        // loop.
        EXPECT_TRUE(receiver.ReceiveNativeMessage(c.method, c.text));
        EXPECT_EQ(Raised(), c.raised);
    }
    EXPECT_FALSE(receiver.ReceiveNativeMessage("OnUnknown", "Succeed"));
}

// The whole round trip: a queued native message reaches the receiver on "events" at the next
// pump and the purchase callback runs once, however often the native side repeats itself.
class NativeRoundTripTest : public ServiceTest {
  protected:
    // The base set-up resets the facades, so it has to run before they are initialized here.
    void SetUp() override {
        ServiceTest::SetUp();
        // The start-up walk has initialized both facades long before results can arrive.
        Purchases::EnsureInitialized();
        Share::EnsureInitialized();
        NativeMessageReceiver::CreateInstance();
    }
    // Only queues the message; the receiver sees it when a test calls Pump.
    static void Send(const char* method, const char* text) {
        engine::native::SendNativeMessage({"events", method, text});
    }
    // As a member it is built before SetUp and destroyed after TearDown, so it exists while the
    // receiver is created and looked up.
    engine::World world;
};

TEST_F(NativeRoundTripTest, PurchaseAndShareResultsAreGrantedOnce) {
    int coinsGranted = 0;
    std::vector<Share::Result> shares;
    // The product has to be reported and pumped through first, because buying an id that is not
    // known as valid throws.
    Send("OnPurchase", "ValidProductReceived|com.tavrin.racer.coins|Coins|0.99");
    engine::native::MainThreadQueue::Pump(0.0);
    ASSERT_TRUE(Purchases::IsProductValid("coins"));

    Purchases::PurchaseProduct("coins", [&coinsGranted](Purchases::Result r) {
        if (r == Purchases::Result::Succeed) ++coinsGranted;
    });
    Share::ShareText("look", [&shares](Share::Result r) { shares.push_back(r); });
    // The first "Succeed" uses up the purchase callback and the second finds none waiting, so the
    // count ends at 1. The share works the same way: "Cancelled" takes the callback, and the
    // "Succeed" after it adds nothing.
    Send("OnPurchase", "Succeed");
    Send("OnPurchase", "Succeed");
    Send("OnShare", "Cancelled");
    Send("OnShare", "Succeed");
    EXPECT_EQ(coinsGranted, 0) << "nothing before the queue is pumped";
    engine::native::MainThreadQueue::Pump(0.0);
    EXPECT_EQ(coinsGranted, 1);
    EXPECT_EQ(shares, std::vector<Share::Result>{Share::Result::Cancelled});
}

TEST_F(NativeRoundTripTest, AProductReportedTwiceIsLoggedNotFatal) {
    Send("OnPurchase", "ValidProductReceived|coins|Coins|0.99");
    // Raising this event directly for a known id throws std::invalid_argument. Coming through the
    // queue, the error must not leave Pump, the first title "Coins" must stay, and the "gems"
    // message behind it must still be delivered.
    Send("OnPurchase", "ValidProductReceived|coins|Again|0.99");
    Send("OnPurchase", "InvalidProductReceived|gems");
    EXPECT_NO_THROW(engine::native::MainThreadQueue::Pump(0.0));
    EXPECT_EQ(Purchases::GetValidProducts().at("coins").GetTitle(), "Coins");
    EXPECT_EQ(Purchases::GetInvalidProducts().count("gems"), 1u) << "later messages still arrive";
}

TEST_F(NativeRoundTripTest, TheReceiverIsCreatedOnceOnTheEventsObject) {
    // SetUp has already created the receiver, so this second call has to return that same one; a
    // component count of 1 shows that no duplicate was attached.
    NativeMessageReceiver& again = NativeMessageReceiver::CreateInstance();
    engine::SceneObject* events = engine::SceneObject::Find("events");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->GetComponent<NativeMessageReceiver>(), &again);
    EXPECT_EQ(events->components().size(), 1u);
}

}  // namespace
}  // namespace Tavrin
