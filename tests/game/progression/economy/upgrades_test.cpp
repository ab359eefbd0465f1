/*
 * Checks what upgrades cost, what they give, and how their levels are stored. The upgrades come
 * from the asset folder the fixture fills, and GetUpgrade loads them when first asked. Upgrade()
 * raises the level and flushes it but leaves payment to the caller, whereas
 * UpgradesManager::Save() writes the levels without a flush. Restart() resets the manager, so the
 * tests fetch an upgrade again after it instead of keeping the old reference.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/exception.h"
#include "framework/managers/storage_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/economy_fixture.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/progression_events.h"

namespace {

using namespace Tavrin::Application::Managers;
using Tavrin::Managers::StorageManager;
using UpgradesTest = tavrin::test::EconomyTest;

// With the default pricing the cost is 100 x level. The value starts at 1 and grows per level by
// 0.5 for a boost and 0.1 for the other two, so level 21 gives 1 + 20 x 0.5 = 11 or 1 + 20 x 0.1 =
// 3. At level 21,474,837 the product is 2,147,483,700, which is 53 above INT_MAX, and the cost
// stops at INT_MAX.
TEST_F(UpgradesTest, CostsAndValuesByLevel) {
    struct Case {
        BaseUpgrade& upgrade;
        int level, cost;
        float value;
    };
    BaseUpgrade& boost = UpgradesManager::GetUpgrade<BoostUpgrade>();
    BaseUpgrade& score = UpgradesManager::GetUpgrade<ScoreUpgrade>();
    BaseUpgrade& speed = UpgradesManager::GetUpgrade<SpeedUpgrade>();
    const Case cases[] = {
        {boost, 1, 100, 1.f},
        {boost, 2, 200, 1.5f},
        {boost, 21, 2100, 11.f},
        {score, 1, 100, 1.f},
        {score, 2, 200, 1.1f},
        {score, 21, 2100, 3.f},
        {speed, 1, 100, 1.f},
        {speed, 2, 200, 1.1f},
        {speed, 21, 2100, 3.f},
        // Far up the range the price is the top of it, never a wrapped negative.
        {boost, 21'474'837, INT_MAX, 10'737'419.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upgrade.qualifiedName() << " level " << c.level);
        EXPECT_EQ(c.upgrade.GetUpgradeCost(c.level), c.cost);
        EXPECT_NEAR(c.upgrade.GetUpgradeValue(c.level), c.value, 1e-5f);
        c.upgrade.currentLevel = c.level;
        EXPECT_EQ(c.upgrade.GetCurrentUpgradeCost(), c.cost);
        EXPECT_NEAR(c.upgrade.GetCurrentUpgradeValue(), c.value, 1e-5f);
    }
}

// A stored level is read through its range (1 or more) and a level at the top stays there.
TEST_F(UpgradesTest, AStoredLevelOutOfRangeReadsAsTheNearestLevelThereIs) {
    struct Case {
        int stored, loaded, afterUpgrade;
    } const cases[] = {{0, 1, 2}, {-7, 1, 2}, {INT_MIN, 1, 2}, {INT_MAX, INT_MAX, INT_MAX}, {5, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StorageManager::SetInt(UpgradesManager::GetUpgrade<ScoreUpgrade>().currentLevelKey(), c.stored);
        StorageManager::Save();
        Restart();
        ScoreUpgrade& score = UpgradesManager::GetUpgrade<ScoreUpgrade>();
        EXPECT_EQ(score.GetCurrentLevel(), c.loaded);
        // At level INT_MAX the price would overflow if it were multiplied in an int, so a positive
        // one shows that it is capped there as well.
        EXPECT_GT(score.GetCurrentUpgradeCost(), 0);
        score.Upgrade();
        EXPECT_EQ(score.GetCurrentLevel(), c.afterUpgrade);
        EXPECT_GT(score.GetCurrentUpgradeCost(), 0);
    }
}

TEST_F(UpgradesTest, AFreshInstallIsAtLevelOneAndTheStoredLevelIsReadUnderTheTypeName) {
    EXPECT_EQ(UpgradesManager::GetUpgrade<BoostUpgrade>().GetCurrentLevel(), 1);
    // The key is the full type name with currentLevel joined on without a separator. It is spelled
    // out here because a change to either part would leave levels already saved under a key that
    // is no longer read.
    EXPECT_EQ(UpgradesManager::GetUpgrade<ScoreUpgrade>().currentLevelKey(),
              "Tavrin.Application.Managers.ScoreUpgradecurrentLevel");
    StorageManager::SetInt("Tavrin.Application.Managers.ScoreUpgradecurrentLevel", 4);
    StorageManager::Save();
    Restart();
    EXPECT_EQ(UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentLevel(), 4);
    EXPECT_EQ(UpgradesManager::GetUpgrade<SpeedUpgrade>().GetCurrentLevel(), 1);
}

// The card's paid upgrade: take the cost, save the balance, upgrade. A kill right after must keep
// both the spent coins and the bought level.
TEST_F(UpgradesTest, ABoughtLevelSurvivesAKillRightAfterThePurchase) {
    CurrencyManager::Add(250);
    BoostUpgrade& boost = UpgradesManager::GetUpgrade<BoostUpgrade>();
    std::vector<BaseUpgrade*> raised;
    const auto watch = Tavrin::Application::ProgressionEvents::UpgradeUpgraded.Add(
        [&raised](BaseUpgrade* upgrade) { raised.push_back(upgrade); });
    // The cost is read before Upgrade(), while it is still 100, and 250 - 100 leaves 150.
    // Afterwards it would read 200.
    CurrencyManager::Remove(boost.GetCurrentUpgradeCost());
    CurrencyManager::Save();
    boost.Upgrade();
    // The handler holds a reference to the local vector, so it must be removed before the test
    // returns.
    Tavrin::Application::ProgressionEvents::UpgradeUpgraded -= watch;
    EXPECT_EQ(raised, std::vector<BaseUpgrade*>{&boost});

    Restart();
    EXPECT_EQ(CurrencyManager::Get(), 150);
    EXPECT_EQ(UpgradesManager::GetUpgrade<BoostUpgrade>().GetCurrentLevel(), 2);
    EXPECT_EQ(UpgradesManager::GetUpgrade<BoostUpgrade>().GetCurrentUpgradeCost(), 200);
}

TEST_F(UpgradesTest, UpgradeTakesNoCoinsAndManagerSaveWritesWithoutAFlush) {
    ScoreUpgrade& score = UpgradesManager::GetUpgrade<ScoreUpgrade>();
    score.Upgrade();  // a free upgrade, with no coins at all
    EXPECT_EQ(CurrencyManager::Get(), 0);
    score.currentLevel = 7;
    UpgradesManager::Save();
    EXPECT_EQ(StorageManager::GetInt(score.currentLevelKey()), 7);
    Restart();
    EXPECT_EQ(UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentLevel(), 2)
        << "the last flush was Upgrade";
}

class UpgradeAssetsTest : public UpgradesTest {
  public:
    // SetUp calls Content() as a virtual, so these two files replace the fixture's three. They
    // differ in startCost yet share a type, which is what makes them duplicates.
    TavrinTests::Files Content() override {
        return {
            {"Upgrades/a.json", R"({"type": "Tavrin.Application.Managers.BoostUpgrade"})"},
            {"Upgrades/b.json", R"({"type": "Tavrin.Application.Managers.BoostUpgrade", "startCost": 5})"}};
    }
};

TEST_F(UpgradeAssetsTest, TwoAssetsOfOneKindFailNamingBothAndAMissingKindIsNotFound) {
    try {
        UpgradesManager::EnsureInitialized();
        ADD_FAILURE() << "two boost upgrades were accepted";
    } catch (const Tavrin::Exception& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Upgrades/a"), std::string::npos) << message;
        EXPECT_NE(message.find("Upgrades/b"), std::string::npos) << message;
    }
    Restart();
    // Emptied first, because plain assignment would build the new folder while the old one still
    // existed.
    folder_.reset();
    folder_ = std::make_unique<TavrinTests::AssetFolder>(
        TavrinTests::Files{{"Upgrades/a.json", R"({"type": "Tavrin.Application.Managers.BoostUpgrade"})"}});
    EXPECT_THROW(UpgradesManager::GetUpgrade<ScoreUpgrade>(), std::out_of_range);
}

}  // namespace
