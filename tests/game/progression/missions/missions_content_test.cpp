/*
 * Checks what the missions accept as content when they start. Most of the work is a table of
 * contents with one fault each, for which start up must throw an error that names the file and key
 * at fault. A second test covers a zero target, which content may not have but a mission built in
 * code can. The last one starts the real asset folder through the same StartManagers call and
 * checks its config, descriptions, rewards and set of classes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "game/progression/missions/mission_types.h"
#include "game/progression/missions/missions_fixture.h"

namespace {

using namespace Tavrin::Application::Managers;
using tavrin::test::MissionsTest;

using MissionsContentTest = MissionsTest;

// A small mission with a claim to its name.
std::string Mission(const std::string& type, const std::string& fields = R"("reachValue": 3)") {
    // Mission("ExplodeMines") gives an object with the full class name as its type and a
    // reachValue of 3, with no description or coinReward.
    return R"({"type": "Tavrin.Application.Managers.)" + type + R"(", )" + fields + "}";
}

TEST_F(MissionsContentTest, BadContentFailsAtStartUpNamingTheFileAndKey) {
    struct Case {
        const char* name;
        MissionsTest::Content content;
        std::vector<std::string> messageParts;
    };
    // Starts from the fixture's valid defaults and applies one change, so a row shows just the
    // part it breaks.
    const auto with = [](auto change) {
        MissionsTest::Content content;
        change(content);
        return content;
    };
    const Case cases[] = {
        {"no config",
         with([](auto& c) { c.extra["Missions/MissionsConfig.json"] = ""; }),
         {"Missions config is not found"}},
        {"a repeat inside a cycle's window",
         with([](auto& c) { c.sequence = {"coins", "finish", "wings", "drums", "objects", "drums"}; }),
         {"Missions/MissionsSequence", "missionSequence[5]", "Missions/drums", "cycle 1"}},
        {"a repeat across the wrap",
         with([](auto& c) {
             // Cycle 1 takes entries 3 and 4 and wraps to entry 0: drums, coins, coins.
             c.sequence = {"coins", "finish", "wings", "drums", "coins"};
         }),
         {"Missions/MissionsSequence", "Missions/coins"}},
        {"a window longer than the sequence",
         with([](auto& c) {
             // Three places over two entries give coins, finish, coins.
             c.sequence = {"coins", "finish"};
         }),
         {"Missions/MissionsSequence", "repeats"}},
        {"an entry with no asset",
         with([](auto& c) {
             c.sequence = {"coins", "finish", "nowhere"};
         }),
         {"missionSequence[2]", "Missions/nowhere", "names no mission"}},
        {"an entry of a class with no mission under Missions",
         with([](auto& c) {
             // A name with a slash is used as a whole path. With Missions/mines removed, the only
             // ExplodeMines asset lies outside the folder that missions are loaded from.
             c.sequence = {"coins", "finish", "Other/strays"};
             c.extra["Other/strays.json"] = Mission("ExplodeMines");
             c.extra["Missions/mines.json"] = "";
         }),
         {"missionSequence[2]", "Other/strays", "no mission loaded"}},
        {"an entry that is no mission",
         with([](auto& c) {
             // This asset exists, but its class is the config and not a mission.
             c.sequence = {"coins", "finish", "MissionsConfig"};
         }),
         {"missionSequence[2]", "Missions/MissionsConfig", "names no mission"}},
        {"two assets of one class",
         with([](auto& c) { c.extra["Missions/coins.again.json"] = Mission("CollectCoins"); }),
         {"Missions/coins", "CollectCoins"}},
        {"no glider master",
         with([](auto& c) { c.extra["Missions/master.glider.json"] = ""; }),
         {"CompleteMissionsWithNewSkinReward", "Missions"}},
        {"a target of 0", with([](auto& c) { c.reachValue = 0; }), {"Missions/", "reachValue"}},
        {"no missions in a cycle",
         with([](auto& c) { c.activeMissionsCount = 0; }),
         {"Missions/MissionsConfig", "activeMissionsCount"}},
        {"a cycle of no time",
         with([](auto& c) { c.cycleUpdateTime = 0; }),
         {"Missions/MissionsConfig", "cycleUpdateTime"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Opening stays outside the try, so an error in building the folder is not taken for the
        // expected one.
        Open(Files(c.content));
        try {
            StartManagers();
            ADD_FAILURE() << "started";
        } catch (const std::exception& error) {
            for (const std::string& part : c.messageParts)
                EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
        }
    }
}

TEST_F(MissionsContentTest, AProgressNeverDividesByAZeroTarget) {
    Start();
    // Built directly, because start up refuses a reachValue of 0. Progress then goes by state: 0
    // until the mission is finished, 1 after.
    CollectCoins mission;
    mission.reachValue = 0;
    EXPECT_EQ(mission.GetProgress(), 0);
    mission.ActivateMission();
    EXPECT_EQ(mission.GetProgress(), 0);
    mission.FinishMission();
    EXPECT_EQ(mission.GetProgress(), 1);
    mission.ResetMission();
}

// The shipped missions, config and sequence, started as the game starts them.
TEST_F(MissionsContentTest, TheShippedMissionsStart) {
    engine::assets::AssetStore store(TAVRIN_ASSET_DIR);
    engine::assets::AssetStore::SetMain(&store);
    StartManagers();
    const MissionsConfig& config = MissionsManager::GetMissionsConfig();
    EXPECT_EQ(config.activeMissionsCount, 3);
    EXPECT_EQ(config.cycleUpdateTime, 86400);
    EXPECT_EQ(MissionsManager::GetActiveMissions().size(), 3u);
    std::set<std::string> types;
    for (const auto& asset : Tavrin::DataAssets::LoadAll(MissionsManager::pathToMissions)) {
        const auto* mission = dynamic_cast<const BaseMission*>(asset.get());
        // The folder also holds the config and the sequence, which are no missions.
        if (!mission) continue;
        SCOPED_TRACE(asset->path());
        EXPECT_FALSE(mission->GetDescription().empty());
        types.insert(asset->typeName());
        if (const auto* coins = dynamic_cast<const CoinsRewardMissionWithConstantValues*>(mission)) {
            EXPECT_GT(coins->reachValue, 0);
            EXPECT_GT(coins->coinReward, 0);
        }
    }
    EXPECT_EQ(types.size(), 19u) << "seventeen types and two masters";
    // A whole round of the sequence starts without a failure.
    for (int circle = 0; circle < 17; ++circle) MissionsManager::CreateNewActiveMissionsList();
    // Managers are reset while the local store still exists, and only then is the main pointer
    // cleared; TearDown runs after the store is gone.
    tavrin::test::ResetGame();
    engine::assets::AssetStore::SetMain(nullptr);
}

}  // namespace
