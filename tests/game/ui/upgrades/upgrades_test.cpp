#include "game/ui/panels/upgrades/upgrades.h"

#include <climits>
#include <optional>
#include <string>

#include "game/ui/upgrades/upgrades_fixture.h"
#include "support/disk_writes.h"

namespace {

using Tavrin::Application::Entities::UpgradesElement;
using Tavrin::Application::Managers::BoostUpgrade;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::ScoreUpgrade;
using Tavrin::Application::Managers::UpgradesManager;
using Tavrin::Managers::StorageManager;

constexpr std::string_view kBoost = "upgrades/bottom/background/boost";
constexpr std::string_view kScore = "upgrades/bottom/background/score";
const std::string kBoostFreeKey = "upgrade-free-state-Tavrin.Application.Managers.BoostUpgrade";
const std::string kScoreFreeKey = "upgrade-free-state-Tavrin.Application.Managers.ScoreUpgrade";

std::string At(std::string_view card, std::string_view child) {
    return std::string(card) + "/" + std::string(child);
}

// The shipped upgrades panel on the menu, past the level that opens it.
class UpgradesPanelTest : public tavrin::test::MenuTemplatesScene {
  protected:
    // The free offer as the setting and the save give it, and the coins held, before start-up.
    void Open(bool freeSetting, std::optional<bool> savedFree, int coins, int atLevel = 4) {
        settings().isUpgradesEnabled = true;
        settings().isFreeUpgradesEnabled = freeSetting;
        settings().upgradesAvailableAfterLevel = 3;
        if (savedFree) {
            StorageManager::SetBool(kBoostFreeKey, *savedFree);
            StorageManager::SetBool(kScoreFreeKey, *savedFree);
        }
        CurrencyManager::Add(coins);
        level = atLevel;
        Build({"upgrades"});
        EnterMenu();
    }
    UpgradesElement& Card(std::string_view path) const {
        return *Find(path)->GetComponent<UpgradesElement>();
    }
    // The one button of the card that takes a tap, by name; "" when none or more than one.
    std::string TappableButton(std::string_view card) const {
        std::string found;
        int count = 0;
        for (const char* name : {"buttonFree", "buttonNormal", "buttonIncentivized"})
            if (Tappable(At(card, name))) {
                found = name;
                ++count;
            }
        return count == 1 ? found : "";
    }
    static BoostUpgrade& boost() { return UpgradesManager::GetUpgrade<BoostUpgrade>(); }
};

TEST_F(UpgradesPanelTest, TheCardOffersOneButtonByTheFreeOfferAndTheCoins) {
    struct Case {
        const char* name;
        bool freeSetting;
        std::optional<bool> savedFree;
        int coins;
        const char* state;
        const char* button;
    };
    // The first boost costs 100.
    const Case cases[] = {
        {"free offered by the setting", true, std::nullopt, 0, "Free", "buttonFree"},
        {"free offered, coins enough", true, std::nullopt, 500, "Free", "buttonFree"},
        {"no free offer, coins short", false, std::nullopt, 99, "Incentivized", "buttonIncentivized"},
        {"coins exactly the cost", false, std::nullopt, 100, "Normal", "buttonNormal"},
        {"free used before, coins enough", true, false, 500, "Normal", "buttonNormal"},
        {"free kept in the save though the setting is off", false, true, 0, "Free", "buttonFree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Open(c.freeSetting, c.savedFree, c.coins);
        ASSERT_TRUE(Shown("upgrades"));
        EXPECT_EQ(Card(kBoost).currentStateName(), c.state);
        EXPECT_EQ(TappableButton(kBoost), c.button);
    }
}

TEST_F(UpgradesPanelTest, TheCardShowsTheValueTheNextGainAndThePrice) {
    Open(false, std::nullopt, 1000);
    EXPECT_EQ(TextOf(At(kBoost, "textProgressCurrent")), "100%");
    EXPECT_EQ(TextOf(At(kBoost, "textProgressNext")), "+50%");
    EXPECT_EQ(TextOf(At(kBoost, "buttonNormal/textCost")), "100");
    EXPECT_EQ(TextOf(At(kScore, "textProgressNext")), "+10%");
    Tap(At(kBoost, "buttonNormal"));
    EXPECT_EQ(TextOf(At(kBoost, "textProgressCurrent")), "150%");
    EXPECT_EQ(TextOf(At(kBoost, "buttonNormal/textCost")), "200");
    // The gain comes back in from the left and fades up after a second.
    auto* gain = Find(At(kBoost, "textProgressNext"))->GetComponent<Tavrin::Entities::Text>();
    EXPECT_FLOAT_EQ(gain->GetFade(), 0.f);
    Step(2.1f);
    EXPECT_FLOAT_EQ(gain->GetFade(), 1.f);
    EXPECT_NEAR(gain->GetLocalPositionX(), UpgradesElement::kNextTextX, 1e-3f);
}

// A card at the top of the level range shows a price and gains that are numbers a player can
// read, not a wrapped negative, and its state follows them.
TEST_F(UpgradesPanelTest, ACardAtTheTopOfTheLevelRangeShowsNoNegativeNumber) {
    StorageManager::SetInt(std::string(BoostUpgrade::kQualifiedName) + "currentLevel", INT_MAX);
    StorageManager::SetInt(std::string(ScoreUpgrade::kQualifiedName) + "currentLevel", INT_MAX - 1);
    Open(false, std::nullopt, 1000);
    for (std::string_view card : {kBoost, kScore}) {
        SCOPED_TRACE(card);
        for (const char* text : {"textProgressCurrent", "textProgressNext", "buttonIncentivized/textCost"}) {
            if (Find(At(card, text)) == nullptr) continue;
            EXPECT_EQ(TextOf(At(card, text)).find('-'), std::string::npos)
                << text << ": " << TextOf(At(card, text));
        }
        EXPECT_EQ(TextOf(At(card, "buttonNormal/textCost")).find('-'), std::string::npos);
        EXPECT_EQ(Card(card).currentStateName(), "Incentivized") << "the top price is beyond the coins";
    }
}

// A second tap on the free button as it leaves must not buy the next level with coins.
TEST_F(UpgradesPanelTest, ADoubleTapOnFreeBuysOneLevelForNothing) {
    Open(true, std::nullopt, 1000);
    ASSERT_TRUE(Tappable(At(kBoost, "buttonFree")));
    Tap(At(kBoost, "buttonFree"));
    ASSERT_TRUE(Active(At(kBoost, "buttonFree"))) << "still fading out under the finger";
    Tap(At(kBoost, "buttonFree"));
    EXPECT_EQ(boost().GetCurrentLevel(), 2);
    EXPECT_EQ(CurrencyManager::Get(), 1000);
    EXPECT_FALSE(StorageManager::GetBool(kBoostFreeKey, true)) << "the free offer is spent and saved";
    EXPECT_EQ(Card(kScore).currentStateName(), "Free") << "the other card keeps its own offer";
    Step(0.4f);
    EXPECT_FALSE(Active(At(kBoost, "buttonFree")));
    ASSERT_EQ(TappableButton(kBoost), "buttonNormal");
    // The paid button now buys the second level at its price.
    Tap(At(kBoost, "buttonNormal"));
    EXPECT_EQ(boost().GetCurrentLevel(), 3);
    EXPECT_EQ(CurrencyManager::Get(), 800);
}

TEST_F(UpgradesPanelTest, APaidUpgradeThatLeavesTooFewCoinsTurnsToTheRewardedButton) {
    Open(false, std::nullopt, 150);
    ASSERT_EQ(TappableButton(kBoost), "buttonNormal");
    Tap(At(kBoost, "buttonNormal"));
    Tap(At(kBoost, "buttonNormal"));
    EXPECT_EQ(CurrencyManager::Get(), 50) << "one level bought, the balance never goes below zero";
    EXPECT_EQ(boost().GetCurrentLevel(), 2);
    EXPECT_EQ(Card(kBoost).currentStateName(), "Incentivized");
    EXPECT_EQ(Card(kScore).currentStateName(), "Incentivized") << "every card follows the balance";
    Step(0.4f);
    EXPECT_EQ(TappableButton(kBoost), "buttonIncentivized");
    // A watched ad pays the next level, no coins taken.
    Tap(At(kBoost, "buttonIncentivized"));
    EXPECT_EQ(rewardedShown, std::vector<std::string>{"ad_rewarded_upgrade_boost"});
    EXPECT_EQ(boost().GetCurrentLevel(), 3);
    EXPECT_EQ(CurrencyManager::Get(), 50);
    // Coins coming in bring the paid button back.
    CurrencyManager::Add(1000);
    Step(0.4f);
    EXPECT_EQ(TappableButton(kBoost), "buttonNormal");
}

TEST_F(UpgradesPanelTest, ThePanelShowsPastTheSettingsLevelOnly) {
    struct Case {
        bool enabled;
        int level;
        bool shown;
    };
    const Case cases[] = {{true, 3, false}, {true, 4, true}, {false, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " level " << c.level);
        Restart();
        settings().isUpgradesEnabled = c.enabled;
        settings().upgradesAvailableAfterLevel = 3;
        level = c.level;
        Build({"upgrades"});
        EnterMenu();
        EXPECT_EQ(Shown("upgrades"), c.shown);
        EXPECT_EQ(Tappable(At(kBoost, "buttonFree")) || Tappable(At(kBoost, "buttonIncentivized")), c.shown);
    }
}

TEST_F(UpgradesPanelTest, TheBackdropSlidesInAndLeavesFastForTheStore) {
    Open(false, std::nullopt, 0);
    auto* background = Find("upgrades/bottom/background")->GetComponent<Tavrin::Entities::Node>();
    EXPECT_NEAR(background->GetLocalPositionY(), 0.f, 1e-3f);
    auto& panel = *Find("upgrades")->GetComponent<Tavrin::Application::Panels::Upgrades>();
    panel.ProceedStateChange("Store", "null");
    EXPECT_FLOAT_EQ(panel.hidingAnimationTime, Tavrin::Application::Panels::Upgrades::kStoreHidingTime);
    Step(0.25f);
    EXPECT_FALSE(Active("upgrades"));
    panel.ProceedStateChange("Menu", "null");
    EXPECT_FLOAT_EQ(panel.hidingAnimationTime, panel.defaultHidingTime);
    EXPECT_GT(panel.defaultHidingTime, Tavrin::Application::Panels::Upgrades::kStoreHidingTime);
}

// A purchase is one write: a kill can leave the coins and the level (or the spent free offer and
// the level) as they were or as they are after it, never the one without the other.
TEST_F(UpgradesPanelTest, APurchaseReachesTheDiskInOneWrite) {
    const std::string levelKey = boost().currentLevelKey();
    const std::vector<std::string> keys = {"values.currency", levelKey, kBoostFreeKey};
    struct Case {
        const char* button;
        bool free;
        int coinsAfter;
    };
    for (const Case& c : {Case{"buttonFree", true, 1000}, Case{"buttonNormal", false, 900}}) {
        SCOPED_TRACE(c.button);
        Restart();
        Open(c.free, c.free, 1000);
        ASSERT_EQ(TappableButton(kBoost), c.button);
        ASSERT_TRUE(StorageManager::Save());
        const tavrin::test::SavedInts before = tavrin::test::SavedOnDisk(keys);
        tavrin::test::SavedInts after = before;
        after["values.currency"] = c.coinsAfter;
        after[levelKey] = 2;
        if (c.free) after[kBoostFreeKey] = 0;
        tavrin::test::DiskWrites writes(keys);
        Tap(At(kBoost, c.button));
        ASSERT_EQ(boost().GetCurrentLevel(), 2);
        writes.ExpectAllOrNothing(before, after);
    }
}

// What a purchase leaves in the save (the level, the coins, the spent free offer) comes back on
// the next start.
TEST_F(UpgradesPanelTest, ABoughtLevelIsSavedAndReadBack) {
    Open(false, false, 300);
    Tap(At(kScore, "buttonNormal"));
    ASSERT_EQ(UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentLevel(), 2);
    const float value = UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentUpgradeValue();
    EXPECT_FLOAT_EQ(value, 1.1f);
    ASSERT_TRUE(StorageManager::Save());
    // A new start: the managers forget and read the save again.
    const std::string saved = folder.string();
    tavrin::test::ResetGame();
    StorageManager::SetFolder(saved);
    EXPECT_EQ(UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentLevel(), 2);
    EXPECT_EQ(CurrencyManager::Get(), 200);
    EXPECT_FALSE(StorageManager::GetBool(kScoreFreeKey, true));
}

}  // namespace
