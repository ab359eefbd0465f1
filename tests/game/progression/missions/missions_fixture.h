#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/times.h"
#include "framework/managers/storage_manager.h"
#include "framework/settings/asset_folder.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_fixture.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "game/progression/missions/startup.h"
#include "game/progression/race_facts.h"
#include "support/reset_game.h"

namespace tavrin::test {

// Ten regular mission types (file name, class), small targets, then the two masters.
inline const std::vector<std::pair<std::string, std::string>>& RegularMissions() {
    static const std::vector<std::pair<std::string, std::string>> missions = {
        {"coins", "CollectCoins"},       {"finish", "FinishRaces"},     {"wings", "OpenWings"},
        {"drums", "HitDrums"},           {"objects", "HitObjects"},     {"rings", "UseAirBoost"},
        {"ground", "UseGroundBoost"},    {"barrels", "ExplodeBarrels"}, {"mines", "ExplodeMines"},
        {"balloons", "ExplodeBalloons"},
    };
    return missions;
}

// The other seven types, loaded but outside the default sequence.
inline const std::vector<std::pair<std::string, std::string>>& OtherMissions() {
    static const std::vector<std::pair<std::string, std::string>> missions = {
        {"location", "CompleteLocation"},    {"wins", "CompleteRaces"},   {"distance", "FlyDistance"},
        {"jetpack", "FlyDistanceOnJetpack"}, {"upgrades", "UseUpgrades"}, {"gliders", "UnlockGlider"},
        {"jetpacks", "UnlockJetpack"},
    };
    return missions;
}

struct MissionsContent {
    int activeMissionsCount = 3;
    int cycleUpdateTime = 86400;
    bool shouldResetWhenNotAllCompleted = true;
    float reachValue = 3;
    // Entries of the sequence by file name under Missions, or by resource path; empty: every
    // regular mission in its order.
    std::vector<std::string> sequence;
    // Files added or replaced; an empty text removes the file.
    TavrinTests::Files extra;
    // Locked mission gliders; with one, the master's reward is a glider.
    int missionGliders = 0;
};

// The missions on a save folder and a small asset folder of their own, on a clock the test sets.
// Relaunch() is a restart of the game: every manager resets, unflushed writes are dropped as a
// kill would drop them, and the same save folder opens again.
class MissionsTest : public ::testing::Test {
  public:
    static inline std::int64_t now = 1'700'000'000;  // seconds on the local clock
    // What the racers would report about the player.
    static inline int racePosition = 1;
    static inline float trackPosition = 0;

    using Content = MissionsContent;

    void SetUp() override {
        Tavrin::Application::Progression::RegisterMissionAssets();
        Tavrin::Times::SetClock([] { return now * 1000; });
        Tavrin::Application::Progression::SetRaceFacts(
            {[] { return racePosition; }, [] { return trackPosition; }});
        saveFolder_ =
            std::filesystem::temp_directory_path() / ("tavrin-missions-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
    }

    void TearDown() override {
        ResetGame();
        folder_.reset();
        Tavrin::Times::SetClock(nullptr);
        Tavrin::Application::Progression::SetRaceFacts({});
        std::filesystem::remove_all(saveFolder_);
        now = 1'700'000'000;
    }

    static TavrinTests::Files Files(const Content& content) {
        TavrinTests::Files files;
        const std::string ns = "Tavrin.Application.Managers.";
        std::string sequence;
        std::vector<std::pair<std::string, std::string>> all = RegularMissions();
        all.insert(all.end(), OtherMissions().begin(), OtherMissions().end());
        for (const auto& [file, type] : all)
            files["Missions/" + file + ".json"] = R"({"type": ")" + ns + type + R"(", "description": ")" +
                                                  file + R"(", "coinReward": 100, "reachValue": )" +
                                                  std::to_string(content.reachValue) + "}";
        const auto& names = content.sequence;
        if (names.empty())
            for (const auto& [file, type] : RegularMissions()) sequence += ", \"Missions/" + file + "\"";
        for (const std::string& name : names)
            sequence += (name.find('/') == std::string::npos ? ", \"Missions/" : ", \"") + name + "\"";
        files["Missions/MissionsSequence.json"] =
            R"({"type": ")" + ns + R"(MissionsSequence", "missionSequence": [)" + sequence.substr(2) + "]}";
        files["Missions/MissionsConfig.json"] =
            R"({"type": ")" + ns + R"(MissionsConfig", "activeMissionsCount": )" +
            std::to_string(content.activeMissionsCount) + R"(, "cycleUpdateTime": )" +
            std::to_string(content.cycleUpdateTime) + R"(, "shouldResetWhenNotAllCompleted": )" +
            (content.shouldResetWhenNotAllCompleted ? "true" : "false") + "}";
        files["Missions/master.coins.json"] = R"({"type": ")" + ns + R"(CompleteMissionsWithCoinReward"})";
        files["Missions/master.glider.json"] =
            R"({"type": ")" + ns + R"(CompleteMissionsWithNewSkinReward"})";
        for (const auto& [file, text] : content.extra)
            if (text.empty())
                files.erase(file);
            else
                files[file] = text;
        return files;
    }

    // Opens the content as the main store and starts the missions.
    void Start(const Content& content = {}) {
        content_ = content;
        Open(Files(content));
        StartManagers();
    }

    // Every skin group, one owned item in each the player wears, built in memory.
    void StartManagers() {
        using namespace Tavrin::Application::Items;
        Tavrin::Application::Managers::ItemsManager::InitializeWith(
            {MakeGroup<GliderSkinsGroup>("Gliders", 3, 1), MakeGroup<JetPackSkinsGroup>("Jetpacks", 3, 1),
             MakeGroup<ParachuteSkinsGroup>("Parachutes", 1, 1), MakeGroup<DriverSkinsGroup>("Drivers", 2, 1),
             MakeGroup<DailyGliderSkinsGroup>("DailyGliders", 2, 0),
             MakeGroup<MissionGliderSkinsGroup>("MissionGliders", content_.missionGliders, 0)});
        Tavrin::Application::Managers::MissionsManager::EnsureInitialized();
    }

    void Open(const TavrinTests::Files& files) {
        folder_.reset();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(files);
    }

    // A new player: every manager reset and an empty save folder.
    void Fresh() {
        ResetGame();
        std::filesystem::remove_all(saveFolder_);
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        now = 1'700'000'000;
    }

    // A restart on the same content and save folder.
    void Relaunch() {
        ResetGame();
        Tavrin::Managers::StorageManager::SetFolder(saveFolder_.string());
        StartManagers();
    }

    // Every active mission to its target, and claimed when `claim` says so.
    static void ReachAll(bool claim) {
        for (auto* mission : Tavrin::Application::Managers::MissionsManager::GetActiveMissions()) {
            mission->UpdateValue(mission->GetReachValue());
            if (claim) mission->CompleteMission();
        }
    }

    // The file names of the active regular missions, in activation order.
    static std::vector<std::string> ActiveNames() {
        std::vector<std::string> names;
        for (const auto* mission : Tavrin::Application::Managers::MissionsManager::GetActiveMissions())
            names.push_back(mission->GetDescription());
        return names;
    }

    static std::vector<std::string> NamesAt(std::initializer_list<int> positions) {
        std::vector<std::string> names;
        for (int p : positions) names.push_back(RegularMissions()[static_cast<std::size_t>(p)].first);
        return names;
    }

  protected:
    Content content_;
    std::filesystem::path saveFolder_;
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

}  // namespace tavrin::test
