#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/managers/storage_manager.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/progression/missions/base_mission.h"
#include "game/progression/missions/missions_manager.h"
#include "game/world/managers/levels_manager.h"
#include "support/game_run.h"
#include "support/logged_lines.h"
#include "support/race_content.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::BaseMission;
using Tavrin::Application::Managers::ChestManager;
using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Application::Managers::MissionsManager;
using Tavrin::Application::Managers::MissionState;
using Tavrin::Application::Managers::SpeedUpgrade;
using Tavrin::Application::Managers::UpgradesManager;

// What the player sees of their progress.
struct Progress {
    int coins = 0;
    int savedLevel = 0;
    int speedLevel = 0;
    int chestKeys = 0;
    MissionState claimedMission = MissionState::None;
    int readyMissions = 0;

    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& p) {
    return out << "coins " << p.coins << ", level " << p.savedLevel << ", speed " << p.speedLevel << ", keys "
               << p.chestKeys << ", claimed mission state " << static_cast<int>(p.claimedMission)
               << ", ready missions " << p.readyMissions;
}

Progress ReadProgress(const BaseMission* claimed) {
    Progress p;
    p.coins = CurrencyManager::Get();
    p.savedLevel = LevelsManager::currentSavedLevelIndex();
    p.speedLevel = UpgradesManager::GetUpgrade<SpeedUpgrade>().GetCurrentLevel();
    p.chestKeys = ChestManager::GetCurrentKeysCount();
    if (claimed) p.claimedMission = claimed->GetMissionState();
    p.readyMissions = static_cast<int>(MissionsManager::GetActiveReadyMissions().size());
    return p;
}

}  // namespace

// A kill is simulated by copying the save file as it is on disk at that instant: only what was
// flushed is there. A kill after each step is started again from its copy.
TEST(SavedProgress, WhatARaceAMissionAChestAndAnUpgradeGaveSurvivesAKillAndIsNotPaidTwice) {
    const auto content = tavrin::test::MakeRaceContent("saved", TAVRIN_ASSET_DIR, 250.f);
    struct Kill {
        std::string after;
        fs::path save;
        Progress progress;
    };
    std::vector<Kill> kills;
    std::string claimedType;
    BaseMission* claimed = nullptr;
    const auto killHere = [&](std::string after) {
        Kill kill{std::move(after), content.root / ("killed-" + std::to_string(kills.size())),
                  ReadProgress(claimed)};
        fs::create_directories(kill.save);
        fs::copy_file(fs::path(content.data()) / "prefs.json", kill.save / "prefs.json");
        kills.push_back(std::move(kill));
    };

    const int firstExit = tavrin::test::RunGame(content.assets(), content.data(), 1, [&] {
        killHere("the race");

        // A mission claim pays its coins once.
        ASSERT_FALSE(MissionsManager::GetActiveMissions().empty());
        claimed = MissionsManager::GetActiveMissions().front();
        claimedType = claimed->typeName();
        claimed->UpdateValue(claimed->GetReachValue());
        ASSERT_TRUE(claimed->IsMissionReady());
        claimed->CompleteMission();
        killHere("the mission claim");

        // Three keys, the room entered, one chest opened and its coins paid as the room does.
        ChestManager::AddKeys(3);
        ChestManager::UIStateChestEnter();
        const auto chest = ChestManager::GetCurrentChestInfo();
        ChestManager::OpenChest();
        if (chest.chestType == ChestManager::ChestType::Regular) CurrencyManager::Add(chest.currency);
        killHere("the chest");

        // An upgrade bought as the upgrade card buys it: the coins taken and saved, then the level.
        auto& speed = UpgradesManager::GetUpgrade<SpeedUpgrade>();
        const int cost = speed.GetCurrentUpgradeCost();
        if (CurrencyManager::Get() < cost) CurrencyManager::Add(cost - CurrencyManager::Get());
        CurrencyManager::Remove(cost);
        CurrencyManager::Save();
        speed.Upgrade();
        killHere("the upgrade");
    });
    ASSERT_EQ(firstExit, 0);
    ASSERT_EQ(kills.size(), 4u);
    EXPECT_EQ(kills.front().progress.savedLevel, 2) << "the race was won";
    EXPECT_EQ(kills[1].progress.claimedMission, MissionState::Completed);

    for (const Kill& kill : kills) {
        Progress restarted;
        const int exitCode = tavrin::test::RunGame(content.assets(), kill.save, 0, [&] {
            BaseMission* mission = nullptr;
            for (BaseMission* active : MissionsManager::GetActiveMissions())
                if (active->typeName() == claimedType) mission = active;
            restarted = ReadProgress(kills.front().save == kill.save ? nullptr : mission);
        });
        ASSERT_EQ(exitCode, 0);
        EXPECT_EQ(restarted, kill.progress) << "killed after " << kill.after;
    }
    fs::remove_all(content.root);
}

// The game started twice on one data folder reads back every value it saved as it wrote it: the
// second start logs no mismatched preference and copies no save aside.
TEST(SavedProgress, ASecondStartReadsTheSaveWithoutAMismatch) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-second-start-" + std::to_string(::getpid()));
    fs::remove_all(data);
    testing::internal::CaptureStdout();
    const int first = tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 0, [] {});
    const tavrin::test::LoggedLines log;
    const int second = tavrin::test::RunGame(TAVRIN_ASSET_DIR, data, 0, [] {});
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(first, 0);
    ASSERT_EQ(second, 0);
    const auto mismatches = log.With("preference");
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.mismatch"))
            << entry.path().filename();
    fs::remove_all(data);
}
