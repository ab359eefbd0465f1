#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/managers/rewards_manager.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/items/base_group.h"
#include "game/progression/items/items_manager.h"
#include "support/game_run.h"
#include "support/race_content.h"

namespace {

namespace fs = std::filesystem;
// Units of every level of the run's pack: long enough to pass the keys of a level's first stretch.
constexpr float kShortLevel = 350.f;
using Tavrin::Application::Managers::ChestManager;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::ItemsManager;
using Tavrin::Managers::RewardsManager;

// What the meta-game holds at a moment: the balance, the keys, the skins owned, the chest room's
// visits and the daily rewards' step.
struct Holdings {
    int coins = -1, keys = -1, skins = -1, chestShows = -1, dailyIndex = -2;
    bool dailyReceived = false;

    static Holdings Now() {
        Holdings h;
        h.coins = CurrencyManager::Get();
        h.keys = ChestManager::GetCurrentKeysCount();
        h.skins = 0;
        for (const auto& group : ItemsManager::GetAllGroups())
            h.skins += static_cast<int>(group->GetUnlockedItems().size());
        h.chestShows = ChestManager::GetCurrentShowCount();
        h.dailyIndex = RewardsManager::GetCurrentIndex();
        h.dailyReceived = RewardsManager::IsCurrentStepRewardReceived();
        return h;
    }
    bool operator==(const Holdings&) const = default;
};

// Thirty autoplay races on the shipped content take what the menu and the finish offer between
// them: skins unlocked, missions claimed, chests opened, the day's reward. A second start-up of
// the game reads all of it back.
TEST(MetaGameRun, ThirtyRacesTakeWhatTheGameOffersAndASecondStartReadsItBack) {
    // What thirty races add up to, not the tracks: the shipped game with short levels.
    const auto content = tavrin::test::MakeShortLevelPack("meta-run", TAVRIN_ASSET_DIR, kShortLevel);
    const fs::path data = content.data();
    const fs::path freshData = content.root / "fresh";
    Holdings played, fresh;
    testing::internal::CaptureStdout();
    ASSERT_EQ(tavrin::test::RunGame(
                  content.assets(), data, 30, [&] { played = Holdings::Now(); }, 1),
              0);
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_EQ(tavrin::test::RunGame(content.assets(), freshData, 0, [&] { fresh = Holdings::Now(); }), 0);

    SCOPED_TRACE(output.substr(output.find("summary: ")));
    EXPECT_GT(played.skins, fresh.skins) << "skins were unlocked";
    EXPECT_GE(tavrin::test::SummaryCount(output, "missions"), 1) << "missions were claimed";
    EXPECT_GE(tavrin::test::SummaryCount(output, "chests"), 3) << "chests were opened";
    EXPECT_GE(tavrin::test::SummaryCount(output, "daily"), 1) << "the day's reward was taken";
    EXPECT_GT(played.chestShows, 0);
    EXPECT_GE(played.dailyIndex, 0);
    EXPECT_TRUE(played.dailyReceived);
    EXPECT_EQ(tavrin::test::SummaryCount(output, "coins"), played.coins);

    Holdings read;
    ASSERT_EQ(tavrin::test::RunGame(content.assets(), data, 0, [&] { read = Holdings::Now(); }), 0);
    EXPECT_EQ(read, played) << "a second start-up reads the meta-game back as it was left";
    fs::remove_all(content.root);
}

}  // namespace
