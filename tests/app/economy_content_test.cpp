/*
 * Runs the game headless on a fresh data folder with the shipped assets, then reads the economy
 * managers to see what start-up left in them. The managers are reached through static calls after
 * the run has returned, so the checks must come before the reset at the end. They cover the chest
 * tables, one upgrade of each kind and the coin balance.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "framework/managers/rewards_manager.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "support/case_folder.h"
#include "support/reset_game.h"

namespace {

using namespace Tavrin::Application::Managers;

// The shipped chest tables and upgrades, as the start-up walk loads them.
TEST(EconomyContent, StartUpLoadsTheChestTablesAndOneUpgradeOfEachKind) {
    const auto data = tavrin::test::CaseFolder("tavrin-app-economy");
    // Levels, chest visits and coins are expected at their first values, which a save left by an
    // earlier run would change.
    std::filesystem::remove_all(data);
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    // Everything below reads what this run loaded, so a failed run ends the test here.
    ASSERT_EQ(app::Run(options), 0);

    const ChestManager::ChestData& tables = ChestManager::GetChestData();
    // An empty optional means the check found nothing to report.
    EXPECT_EQ(ChestManager::CheckShape(tables), std::nullopt);
    EXPECT_EQ(tables.types.size(), 3u) << "the room opens all 9 chests in 3 turns";
    EXPECT_FALSE(tables.isRemote);
    EXPECT_EQ(ChestManager::GetCurrentShowCount(), -1) << "a fresh install has not visited the room";

    // The list needs one element type, so each upgrade is cast to the shared base.
    for (BaseUpgrade* upgrade : {static_cast<BaseUpgrade*>(&UpgradesManager::GetUpgrade<BoostUpgrade>()),
                                 static_cast<BaseUpgrade*>(&UpgradesManager::GetUpgrade<ScoreUpgrade>()),
                                 static_cast<BaseUpgrade*>(&UpgradesManager::GetUpgrade<SpeedUpgrade>())}) {
        SCOPED_TRACE(upgrade->qualifiedName());
        EXPECT_EQ(upgrade->GetCurrentLevel(), 1);
        EXPECT_GT(upgrade->GetCurrentUpgradeCost(), 0);
        EXPECT_GE(upgrade->GetCurrentUpgradeValue(), 1.f) << "level 1 never lowers what it multiplies";
        EXPECT_FALSE(upgrade->incentivizedTag.empty());
    }
    // The only coins of a fresh install's first frames: the first daily reward, which the autoplay
    // takes from the menu.
    ASSERT_TRUE(Tavrin::Managers::RewardsManager::IsCurrentStepRewardReceived());
    // The balance must equal the reward of step 0 exactly, so any other coins earned or spent in
    // the run would fail this.
    EXPECT_EQ(CurrencyManager::Get(), Tavrin::Managers::RewardsManager::GetStepValues(0).stepRewardCurrency);
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

}  // namespace
