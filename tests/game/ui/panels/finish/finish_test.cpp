/*
 * Plays levels of a flow scene to their end and checks the finish screen: which buttons take a tap
 * at which second, what each tap pays, and when the closing curtain is asked for. A test sets the
 * fields of FakeGame, calls FinishLevel, moves time with Step and taps by path. The payout is read
 * from CurrencyManager, while the scene's lists record the curtain requests and the ads. Where a
 * test restarts, the fields are set after Restart and before FinishLevel, so that the level ends
 * under them.
 */
#include "game/ui/panels/finish/finish.h"

#include <string>
#include <vector>

#include "framework/entities/presentation.h"
#include "game/progression/economy/currency_manager.h"
#include "game/ui/controllers/flow_scene.h"
#include "support/disk_writes.h"

namespace {

using Tavrin::Application::Managers::CurrencyManager;
using tavrin::test::FakeGame;

// Where the buttons of the two panels are.
std::string ButtonPath(bool won, const char* button) {
    // A won level's collect button gives "finish.succeed/buttons/collect", a lost level's cancel
    // "finish.fail/buttons/cancel".
    return std::string(won ? "finish.succeed" : "finish.fail") + "/buttons/" + button;
}

class FinishPanelTest : public tavrin::test::FlowScene {
  protected:
    // The level's coins, then the phases up to the finish screen.
    void FinishLevel(int coins) {
        // A level without coins makes no AddDuringLevel call at all, instead of one with 0.
        if (coins > 0) CurrencyManager::AddDuringLevel(coins);
        PlayToFinish();
        // A failed ASSERT leaves only this helper; the calling test goes on, so its later failures
        // may stem from here.
        ASSERT_EQ(screen(), "Finish");
    }
    // The buttons that take a tap now, of the four.
    std::vector<std::string> TappableButtons(bool won) const {
        std::vector<std::string> out;
        // The order of these names is the order of the result, so expected lists must follow it:
        // {"currency", "cancel"}, not the reverse.
        for (const char* name : {"currency", "chest", "collect", "cancel"})
            if (Tappable(ButtonPath(won, name))) out.emplace_back(name);
        return out;
    }
};

TEST_F(FinishPanelTest, ButtonsComeByCaseAtTheirTimes) {
    struct Case {
        const char* name;
        bool won;
        int coins;
        bool chest;
        int succeeds;
        // Together with succeeds this decides the offer by the counter: at every 3 a win with
        // succeeds 6 gets the currency button, with 7 or 1 it gets collect, and at every 0 even 6
        // gets collect.
        float every;
        // Seconds from the finish screen's entry (the panel shows in 0.3 s); first buttons, then
        // all of them.
        float firstAt;
        std::vector<std::string> first;
        float allAt;
        std::vector<std::string> all;
    };
    // The cancel button follows the currency offer by a second: 2.8 s and 3.8 s on a won level,
    // 1.3 s and 2.3 s on a lost one. A chest goes before the counter: with succeeds 6 and every 3
    // the chest button comes alone.
    const Case cases[] = {
        {"won with coins", true, 10, false, 1, 3.f, 2.8f, {"collect"}, 2.8f, {"collect"}},
        {"won without coins", true, 0, false, 1, 3.f, 2.8f, {"currency"}, 3.8f, {"currency", "cancel"}},
        {"won on the counter", true, 10, false, 6, 3.f, 2.8f, {"currency"}, 3.8f, {"currency", "cancel"}},
        {"won off the counter", true, 10, false, 7, 3.f, 2.8f, {"collect"}, 2.8f, {"collect"}},
        {"every 0 never offers by the counter",
         true,
         10,
         false,
         6,
         0.f,
         2.8f,
         {"collect"},
         2.8f,
         {"collect"}},
        {"won with a chest", true, 10, true, 6, 3.f, 2.8f, {"chest"}, 2.8f, {"chest"}},
        {"lost with coins", false, 10, false, 1, 3.f, 1.3f, {"currency"}, 2.3f, {"currency", "cancel"}},
        {"lost with a chest", false, 0, true, 1, 3.f, 1.3f, {"chest"}, 1.3f, {"chest"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps the coins and timers of the one before out of it.
        Restart();
        FakeGame::won = c.won;
        FakeGame::chest = c.chest;
        FakeGame::succeeds = c.succeeds;
        FakeGame::every = c.every;
        FinishLevel(c.coins);
        // The checks stand 0.05 s either side of the time: for 2.8 s nothing may be tappable at
        // 2.75 s, and the first buttons must be at 2.85 s.
        Step(c.firstAt - 0.05f);
        EXPECT_TRUE(TappableButtons(c.won).empty()) << "nothing takes a tap before its time";
        Step(0.1f);
        EXPECT_EQ(TappableButtons(c.won), c.first);
        // Keeps the 0.05 s margin, so 3.8 s is checked at 3.85 s. Where both times are equal this
        // is a step of zero and the same buttons are expected again.
        Step(c.allAt - c.firstAt);
        EXPECT_EQ(TappableButtons(c.won), c.all);
        EXPECT_FALSE(Tappable(ButtonPath(!c.won, "currency"))) << "the other panel stays hidden";
    }
}

TEST_F(FinishPanelTest, CollectPaysTheRoundedProductOnceAndStartsTheCurtain) {
    struct Case {
        int coins;
        float multiplier;
        // 5 coins at 1.5 make 7.5 and pay 8, 1 at 2.5 makes 2.5 and pays 2, and 7 at 2.6 make 18.2
        // and pay 18.
        int paid;
    };
    // Halves go to the even neighbour.
    const Case cases[] = {{5, 1.5f, 8}, {1, 2.5f, 2},  {3, 1.5f, 4},
                          {3, 2.5f, 8}, {10, 1.f, 10}, {7, 2.6f, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins x" + std::to_string(c.multiplier));
        Restart();
        FakeGame::multiplier = c.multiplier;
        // The payout is measured as a difference, so the balance a restart begins with does not
        // matter.
        const int before = CurrencyManager::Get();
        FinishLevel(c.coins);
        Step(3.f);
        ASSERT_TRUE(Tappable(ButtonPath(true, "collect")));
        // A double tap: the second lands on a button that has stopped taking taps.
        Tap(ButtonPath(true, "collect"));
        Tap(ButtonPath(true, "collect"));
        EXPECT_EQ(CurrencyManager::Get() - before, c.paid);
        // The list holds the delay of each curtain request, so comparing it with one element
        // checks both that there was a single request and that it waits 1 s.
        EXPECT_EQ(customResets, std::vector<float>{1.f}) << "one curtain, a second after coins were won";
        EXPECT_EQ(interstitials, std::vector<std::string>{"ad_interstitial_level_finished"});
        EXPECT_TRUE(TappableButtons(true).empty());
    }
}

TEST_F(FinishPanelTest, CancelPaysTheSameAndWithoutCoinsTheCurtainDoesNotWait) {
    FakeGame::won = false;
    FakeGame::multiplier = 2.f;
    const int before = CurrencyManager::Get();
    FinishLevel(4);
    // 2.5 s is past the 2.3 s at which a lost level's cancel button comes.
    Step(2.5f);
    Tap(ButtonPath(false, "cancel"));
    EXPECT_EQ(CurrencyManager::Get() - before, 8);
    EXPECT_TRUE(rewardedShown.empty());

    Restart();
    // The tap below goes to the won panel although won was set to false above, so this half relies
    // on Restart putting the field back.
    FinishLevel(0);
    Step(4.f);
    Tap(ButtonPath(true, "cancel"));
    EXPECT_EQ(customResets, std::vector<float>{0.f});
}

TEST_F(FinishPanelTest, TheRewardedOfferPaysFiveHundredMoreOnlyWhenWatched) {
    FakeGame::won = false;
    const int before = CurrencyManager::Get();
    FinishLevel(3);
    Step(2.5f);
    // The answer must be set before the tap, which plays the video out at once: the checks follow
    // without a Step.
    rewardedAnswer = false;
    Tap(ButtonPath(false, "currency"));
    EXPECT_EQ(rewardedShown, std::vector<std::string>{"ad_rewarded_extra_coins"});
    EXPECT_EQ(CurrencyManager::Get(), before) << "a skipped video pays nothing";
    EXPECT_TRUE(customResets.empty());
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(TappableButtons(false), (std::vector<std::string>{"currency", "cancel"}))
        << "and leaves the buttons";

    rewardedAnswer = true;
    // The bonus and the level's coins are one write: a kill keeps both or neither.
    const std::vector<std::string> keys = {std::string(CurrencyManager::currencyStorageKey)};
    // Writes out what is still only in memory, so that the values read back next are a true
    // starting point for the disk check.
    ASSERT_TRUE(Tavrin::Managers::StorageManager::Save());
    const tavrin::test::SavedInts saved = tavrin::test::SavedOnDisk(keys);
    // Created after the starting values are read and before the tap, so that it covers the writes
    // the tap causes.
    tavrin::test::DiskWrites writes(keys);
    Tap(ButtonPath(false, "currency"));
    EXPECT_EQ(CurrencyManager::Get() - before, 503);
    EXPECT_EQ(customResets, std::vector<float>{1.f});
    // The disk may hold the old balance or the old balance plus 503, but never a step between,
    // such as the 500 of the video without the level's 3 coins.
    writes.ExpectAllOrNothing(saved, {{keys[0], before + 503}});
}

TEST_F(FinishPanelTest, TheChestRoomOpensAndTheRegularButtonsComeASecondLater) {
    FakeGame::chest = true;
    FinishLevel(10);
    Step(3.f);
    Tap(ButtonPath(true, "chest"));
    EXPECT_EQ(popup(), "Chest");
    // 0.9 s and then 0.2 s more put the two checks either side of the one second.
    Step(0.9f);
    EXPECT_TRUE(TappableButtons(true).empty());
    Step(0.2f);
    EXPECT_EQ(TappableButtons(true), std::vector<std::string>{"collect"}) << "behind the chest room, at once";
    EXPECT_TRUE(Find("finish.succeed")->activeInHierarchy()) << "the panel stays up behind the popup";
}

TEST_F(FinishPanelTest, APendingUnlockOfferHoldsTheButtonsUntilItHasHidden) {
    FakeGame::unlockReady = true;
    FinishLevel(10);
    Step(3.f);
    EXPECT_EQ(TappableButtons(true), std::vector<std::string>{"collect"})
        << "with no offer popup to open, nothing would ever give the buttons back";

    Restart();
    // Now there is an offer popup to open, so the same pending unlock holds the buttons back, even
    // at 5 s, well past their usual 2.8 s.
    LinkStandIn("UnlockGlider");
    FakeGame::unlockReady = true;
    FinishLevel(10);
    Step(5.f);
    EXPECT_TRUE(TappableButtons(true).empty());
    // The offer is withdrawn before the event is called, so whoever reacts to the hiding no longer
    // finds one pending.
    FakeGame::unlockReady = false;
    Tavrin::Application::Events::UnlockPopupFinishHiding.Call();
    Step(0.05f);
    EXPECT_EQ(TappableButtons(true), std::vector<std::string>{"collect"}) << "the short delays: at once";
}

// What the panel shows is what collect pays: the coins, and the multiplier whenever it changes the
// payout, on a lost level too (a score upgrade of 1.1 paid 11 for the 10 coins a lost level showed).
TEST_F(FinishPanelTest, TheRewardPanelShowsTheMultiplierWheneverItChangesThePayout) {
    struct Case {
        bool won;
        int coins;
        float multiplier;
        // A won level shows the multiplier even at 1; a lost one shows it only when it alters the
        // payout, so not at 1 and not with 0 coins at 1.1.
        bool shown;
        int paid;
    };
    const Case cases[] = {
        {true, 10, 1.f, true, 10},   {true, 10, 1.1f, true, 11}, {false, 10, 1.f, false, 10},
        {false, 10, 1.1f, true, 11}, {false, 0, 1.1f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.won ? "won" : "lost") + ", " + std::to_string(c.coins) + " coins x" +
                     std::to_string(c.multiplier));
        Restart();
        FakeGame::won = c.won;
        FakeGame::multiplier = c.multiplier;
        const int before = CurrencyManager::Get();
        FinishLevel(c.coins);
        Step(4.f);
        EXPECT_EQ(Find("reward/container/multiplier")->activeSelf(), c.shown);
        if (c.shown) {
            // The cases use no multiplier but 1 and 1.1, which is why two texts are enough.
            EXPECT_EQ(Find("reward/container/multiplier")->GetComponent<Tavrin::Entities::Text>()->GetValue(),
                      c.multiplier == 1.f ? "1.0" : "1.1");
        }
        // Only a win with coins gets collect here; the other cases are left through cancel, which
        // comes later than the offer beside it.
        const std::string button = ButtonPath(c.won, c.won && c.coins > 0 ? "collect" : "cancel");
        Step(2.f);
        ASSERT_TRUE(Tappable(button)) << button;
        Tap(button);
        EXPECT_EQ(CurrencyManager::Get() - before, c.paid);
    }
}

TEST_F(FinishPanelTest, TheRewardPanelShowsTheCoinsAndTheMultiplierOfAWonLevel) {
    FakeGame::multiplier = 2.6f;
    FinishLevel(1250);
    Step(3.f);
    auto text = [this](const char* path) {
        return Find(path)->GetComponent<Tavrin::Entities::Text>()->GetValue();
    };
    // 1250 is shortened to thousands with one decimal, and the expected text is 1.2K, not 1.3K.
    EXPECT_EQ(text("reward/container/coins"), "1.2K");
    EXPECT_EQ(text("reward/container/multiplier"), "2.6");
    EXPECT_TRUE(Find("reward/container/separator")->activeSelf());
    EXPECT_EQ(text("finish.succeed/position/value"), "1");
    EXPECT_EQ(text("finish.succeed/position/prefix"), "st");
}

}  // namespace
