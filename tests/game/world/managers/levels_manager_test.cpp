/*
 * Checks how the stored level counter decides which level and location are played, and how play,
 * resets and remote settings move it. The fixture tests build level packs from file texts, start
 * the managers, then raise events or call LevelsManager and read the outcome back through the
 * static managers and the store. Order matters: a counter has to be stored before Start reads it,
 * and a new level number or pack takes effect at a reset. Event handlers capture locals by
 * reference, so they are removed before the test's frame ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include "engine/prefs/prefs_store.h"

#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "game/world/entities/race_link.h"
#include "game/world/managers/data_manager.h"
#include "game/world/managers/level_pack_fixture.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location.h"

namespace {

using Tavrin::Application::Managers::LevelsManager;
using Tavrin::Application::Managers::LocationsManager;
using Tavrin::Application::Managers::SettingsManager;
using Tavrin::Application::Managers::StatesManager;
using Tavrin::Managers::StorageManager;

using LevelsManagerTest = tavrin::test::LevelsTest;

// Reads the store rather than LevelsManager, so the tests see what was saved. A missing key gives
// -1, which no test expects.
int StoredCounter() {
    return StorageManager::GetInt(LevelsManager::levelStorageKey, -1);
}

// sizes holds the number of levels per location, so {2, 3} is a pack of five levels in two
// locations.
struct SelectionCase {
    const char* name;
    std::vector<int> sizes;
    bool tutorial;
    int storedCounter;  // 0: nothing stored
    int levelPosition;  // in the pack's level list; -1 for the tutorial
    int locationPosition;
};

TEST_F(LevelsManagerTest, TheSavedCounterPicksLevelAndLocation) {
    // The counter is one-based and wraps over the whole pack. With 20 levels, 23 gives (23 - 1)
    // mod 20 = 2, the third level, in location 0; 20 gives 19, the last level, in location 3. With
    // five levels, 6 wraps to position 0, but as the counter is no longer 1 the tutorial does not
    // replace that level.
    const SelectionCase cases[] = {
        {"empty store, tutorial on", {2, 3}, true, 0, -1, 0},
        {"empty store, tutorial off", {2, 3}, false, 0, 0, 0},
        {"tutorial only replaces level 1", {2, 3}, true, 2, 1, 0},
        {"20 levels, counter 23", {5, 5, 5, 5}, false, 23, 2, 0},
        {"20 levels, counter 20", {5, 5, 5, 5}, false, 20, 19, 3},
        {"a second pass keeps the tutorial out", {2, 3}, true, 6, 0, 0},
        {"a stored counter below 1 plays level 1", {2, 3}, false, -4, 0, 0},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        TavrinTests::Files files;
        tavrin::test::AddPack(files, 1, c.sizes);
        Open(files, c.tutorial);
        StorageManager::SetFolder(saveFolder_.string());
        // A zero row writes nothing, so Start meets a missing key and not a stored 0.
        if (c.storedCounter != 0) StorageManager::SetInt(LevelsManager::levelStorageKey, c.storedCounter);
        Start();

        const auto& levels = LocationsManager::GetLevels();
        ASSERT_EQ(levels.size(),
                  static_cast<std::size_t>(std::accumulate(c.sizes.begin(), c.sizes.end(), 0)));
        // The tutorial is held apart from the level list, so -1 has to be caught before the cast
        // would turn it into a huge index.
        const auto expected = c.levelPosition < 0 ? LocationsManager::GetTutorialLevel()
                                                  : levels[static_cast<std::size_t>(c.levelPosition)];
        EXPECT_EQ(LevelsManager::currentLevel(), expected);
        EXPECT_EQ(LocationsManager::GetCurrentLocation(),
                  LocationsManager::GetLocations()[static_cast<std::size_t>(c.locationPosition)]);
        EXPECT_EQ(LevelsManager::IsTutorialLevel(), c.levelPosition < 0);
        EXPECT_TRUE(StatesManager::IsGlobalStateMenu());
    }
}

TEST_F(LevelsManagerTest, SuccessSavesTheNextNumberBeforeRaisingAndFailureSavesNothing) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {3});
    Open(files, false);
    Start();
    std::vector<std::string> seen;
    // The handler reads the store while the event is being raised, so "succeed 1 saved 2" can
    // appear only if the next number was written first.
    auto onSucceed = Tavrin::Events::LevelSucceed.Add([&](int index, int) {
        seen.push_back("succeed " + std::to_string(index) + " saved " + std::to_string(StoredCounter()));
    });
    auto onFailed = Tavrin::Events::LevelFailed.Add([&](int index, int) {
        seen.push_back("failed " + std::to_string(index) + " saved " + std::to_string(StoredCounter()));
    });
    // The suffix appears if the Finish state is already reported. The expected list has none, so
    // LevelFinished must come before the state change shows.
    auto onFinished = Tavrin::Events::LevelFinished.Add([&](int index) {
        seen.push_back("finished " + std::to_string(index) +
                       (StatesManager::IsGlobalStateFinish() ? " in Finish" : ""));
    });

    StatesManager::ChangeGlobalState<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
    EXPECT_TRUE(LevelsManager::IsCurrentLevelStarted()) << "the Game entry starts the level";
    LevelsManager::PerformLevelSucceed();
    EXPECT_TRUE(StatesManager::IsGlobalStateFinish());
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 1) << "the number played stays until the reset";
    EXPECT_EQ(LevelsManager::currentSavedLevelIndex(), 2);

    Tavrin::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 2);
    EXPECT_TRUE(LevelsManager::IsPreviousLevelSucceed());
    EXPECT_FALSE(LevelsManager::IsPreviousLevelFinished()) << "cleared again on PostReset";
    EXPECT_FALSE(LevelsManager::IsCurrentLevelRestarted());
    StatesManager::ChangeGlobalState<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
    LevelsManager::PerformLevelFailed();
    EXPECT_TRUE(StatesManager::IsGlobalStateFinish());
    // The failure left the counter at 2, so this reset brings level 2 up again and marks it as a
    // restart.
    Tavrin::Events::RequestReset();
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 2);
    EXPECT_TRUE(LevelsManager::IsCurrentLevelRestarted());
    EXPECT_EQ(StoredCounter(), 2);

    EXPECT_EQ(seen, (std::vector<std::string>{"succeed 1 saved 2", "finished 1", "failed 2 saved 2",
                                              "finished 2"}));
    Tavrin::Events::LevelSucceed -= onSucceed;
    Tavrin::Events::LevelFailed -= onFailed;
    Tavrin::Events::LevelFinished -= onFinished;
}

TEST_F(LevelsManagerTest, DevelopStepsSaveAndResetButNeverGoBelowLevelOne) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {3});
    Open(files, false);
    Start();
    int resets = 0;
    auto onReset = Tavrin::Events::PostReset.Add([&] { ++resets; });
    // At level 1 the step back is held at 1, yet it still saves and resets, so the same level
    // comes up flagged as restarted. With the step forward that makes two resets.
    LevelsManager::SetPreviousLevel();
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 1);
    EXPECT_EQ(StoredCounter(), 1);
    EXPECT_TRUE(LevelsManager::IsCurrentLevelRestarted());
    LevelsManager::SetNextLevel();
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 2);
    EXPECT_EQ(StoredCounter(), 2);
    EXPECT_EQ(resets, 2);
    Tavrin::Events::PostReset -= onReset;
}

// Stored counters that the game cannot use as they stand: the last number saturates instead of
// wrapping to a negative one (which the next start would read as level 1), and a counter of another
// type is logged and its file kept aside before the next save replaces it.
TEST_F(LevelsManagerTest, ACounterAtTheLargestNumberStaysThereAcrossARestart) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {3});
    Open(files, false);
    StorageManager::SetInt(LevelsManager::levelStorageKey, std::numeric_limits<int>::max());
    Start();
    StatesManager::ChangeGlobalState<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
    // Adding one to the largest int would overflow, so both ways of moving on, a success and a
    // develop step, have to leave the value where it is.
    LevelsManager::PerformLevelSucceed();
    EXPECT_EQ(StoredCounter(), std::numeric_limits<int>::max());
    LevelsManager::SetNextLevel();
    EXPECT_EQ(StoredCounter(), std::numeric_limits<int>::max());

    Restart();
    StorageManager::SetFolder(saveFolder_.string());
    Start();
    EXPECT_EQ(LevelsManager::currentLevelIndex(), std::numeric_limits<int>::max());
}

TEST_F(LevelsManagerTest, ACounterOfAnotherTypeIsKeptInACopyBeforeTheNextSave) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {3});
    Open(files, false);
    // Puts a string under a key that is read as an int. The text looks like a number but must not
    // be converted: play starts at level 1, not 7.
    StorageManager::SetString(LevelsManager::levelStorageKey, "7");
    ASSERT_TRUE(StorageManager::Save());
    StorageManager::Reset();
    StorageManager::SetFolder(saveFolder_.string());

    Start();
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 1);
    const std::filesystem::path copy = StorageManager::store().mismatchCopy();
    ASSERT_FALSE(copy.empty());
    StatesManager::ChangeGlobalState<Tavrin::Application::Controllers::GlobalStateMachine::Game>();
    LevelsManager::PerformLevelSucceed();  // saves over the file
    // A second store opened on the folder reads the file itself, which rules out a value held only
    // in the manager's memory. Level 1 was won, so it holds 2.
    EXPECT_EQ(engine::prefs::PrefsStore(saveFolder_).GetInt(LevelsManager::levelStorageKey), 2);
    std::ifstream kept(copy);
    const std::string text{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
    // The copy must still show the old entry with its type, so it has to be taken before the
    // overwrite.
    EXPECT_NE(text.find(R"("string": "7")"), std::string::npos) << text;
}

TEST_F(LevelsManagerTest, LocationChangedOnlyOnAResetThatCrossesALocation) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {2, 1});
    Open(files, false);
    int changes = 0;
    auto onChanged = Tavrin::Application::Events::LocationChanged.Add([&] { ++changes; });
    Start();
    EXPECT_EQ(changes, 0) << "never at start-up";
    // Level 2 is still in the first location (0 changes), level 3 enters the second (1), and
    // number 4 wraps to the first level, back in the first location (2).
    const std::vector<int> expected = {0, 1, 2};  // after levels 2, 3, then 1 again (wrapped)
    for (int step = 0; step < 3; ++step) {
        LevelsManager::PerformLevelSucceed();
        Tavrin::Events::RequestReset();
        EXPECT_EQ(changes, expected[static_cast<std::size_t>(step)]) << "after reset " << step + 1;
    }
    EXPECT_EQ(LevelsManager::currentLevelIndex(), 4);
    // The level number keeps counting across passes while the data index wraps: (4 - 1) mod 3 = 0.
    EXPECT_EQ(LevelsManager::GetCurrentLevelDataIndex(), 0);
    EXPECT_EQ(LocationsManager::GetCurrentLocationLevelIndex(), 4)
        << "first level of the location in this pass";
    EXPECT_TRUE(LocationsManager::IsLocationUnlocked());
    Tavrin::Application::Events::LocationChanged -= onChanged;
}

TEST_F(LevelsManagerTest, ARemotePackChangeAppliesAtTheNextResetAndAMissingPackIsRefused) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {2});
    tavrin::test::AddPack(files, 2, {4});
    Open(files, false);
    Start();
    ASSERT_EQ(LocationsManager::GetLevelsCount(), 2);

    Tavrin::Events::RemoteParametersReceived.Call(R"({"levelPackIndex": 2})");
    EXPECT_EQ(LocationsManager::GetLevelsCount(), 2) << "not before the reset";
    Tavrin::Events::RequestReset();
    EXPECT_EQ(LocationsManager::GetLevelsCount(), 4);
    EXPECT_EQ(LevelsManager::currentLevel()->GetIndex(), 1);

    // Pack 9 has no files here. Had its number been accepted, the next reset would have had no
    // levels to load.
    Tavrin::Events::RemoteParametersReceived.Call(R"({"levelPackIndex": 9})");
    EXPECT_EQ(SettingsManager::settings().levelPackIndex, 2) << "the pack in use is kept";
    EXPECT_NO_THROW(Tavrin::Events::RequestReset());
    EXPECT_EQ(LocationsManager::GetLevelsCount(), 4);
}

TEST_F(LevelsManagerTest, APackThatCannotBeLoadedNamesItsNumber) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {2});
    // Pack 2 exists but its one location has no levels, while pack 7 has no files at all; both
    // must fail with the same sentence.
    tavrin::test::AddPack(files, 2, {0});
    for (const int pack : {7, 2}) {
        SCOPED_TRACE(pack);
        Restart();
        Open(files, false, pack);
        try {
            LocationsManager::EnsureInitialized();
            ADD_FAILURE() << "loaded";
        } catch (const Tavrin::Exception& e) {
            const std::string expected = pack == 7 ? "Levels with level pack 007 can not be loaded."
                                                   : "Levels with level pack 002 can not be loaded.";
            // rfind with position 0 matches only at the start, so further detail may follow the
            // expected sentence. The pack number is padded to three digits, 7 giving 007.
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
    }
}

TEST_F(LevelsManagerTest, ABadLevelDataOnResetIsLoggedAndTheResetStillReachesPostReset) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {1});
    Open(files, false);
    Start();
    ASSERT_NE(LevelsManager::currentLevel(), nullptr);
    LevelsManager::currentLevel()->SetBlocksData({"Data/Blocks/Track/missing"});
    Tavrin::Application::Managers::DataManager::EnsureInitialized();
    // Keeps the last eight log messages in memory for the search below. The default logger is
    // swapped only around the reset and put back before the checks.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    const auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
    bool postReset = false;
    auto onPostReset = Tavrin::Events::PostReset.Add([&postReset] { postReset = true; });

    EXPECT_NO_THROW(Tavrin::Events::RequestReset());
    spdlog::set_default_logger(previous);
    // The handler writes into this frame: a later test's reset must not reach it.
    Tavrin::Events::PostReset -= onPostReset;
    EXPECT_TRUE(postReset);
    std::string log;
    for (const std::string& line : sink->last_formatted()) log += line;
    // spdlog's default pattern puts the level in brackets right before the message, so both can be
    // searched for as one string.
    EXPECT_NE(log.find("[error] DataManager: the level's blocks could not be loaded"), std::string::npos)
        << log;
}

TEST_F(LevelsManagerTest, ALevelAnswersForThePackInUse) {
    TavrinTests::Files files;
    tavrin::test::AddPack(files, 1, {1});
    Open(files, false);
    Tavrin::Application::Settings::Level level;
    EXPECT_EQ(level.startVehicle, Tavrin::Application::Settings::CharacterVehicleType::Glider);
    EXPECT_EQ(level.locationsNotificationType, Tavrin::Application::Settings::CharacterVehicleType::Glider);
    // One index per pack, found by pack number minus one: pack 1 answers 3, pack 2 answers 7, and
    // pack 3 lies past the end and throws.
    level.SetIndexes({3, 7});
    EXPECT_EQ(level.GetIndex(), 3);
    SettingsManager::settings().levelPackIndex = 2;
    EXPECT_EQ(level.GetIndex(), 7);
    EXPECT_THROW(level.GetLocation(), std::out_of_range);
    SettingsManager::settings().levelPackIndex = 3;
    EXPECT_THROW(level.GetIndex(), std::out_of_range);

    Tavrin::Application::Settings::Location location;
    EXPECT_TRUE(location.GetLevels().empty());
    EXPECT_THROW(location.GetIndex(), std::out_of_range);
}

// The level's progress is the player's, which only the racers know; a level counts as finished
// from the moment that progress reaches its end.
TEST(LevelProgress, FollowsThePlayersProgressAndFinishesAtItsEnd) {
    namespace Entities = Tavrin::Application::Entities;
    // The link outlives this test, which has no fixture to clean up, so the old one is kept and
    // put back at the end.
    const Entities::RaceLink saved = Entities::GetRaceLink();
    EXPECT_FLOAT_EQ(LevelsManager::GetCurrentLevelProgress(), 0.f) << "no racers linked";
    EXPECT_FALSE(LevelsManager::IsCurrentLevelFinished());

    // Static, so the lambda below can read it without a capture.
    static float progress = 0.f;
    Entities::RaceLink link = saved;
    link.playerProgress = [] { return progress; };
    Entities::SetRaceLink(link);
    // 0.999 is not finished and 1 is, so the end itself counts. 1.2 is reported as it stands, not
    // cut to 1.
    const struct {
        float progress;
        bool finished;
    } cases[] = {{0.f, false}, {0.5f, false}, {0.999f, false}, {1.f, true}, {1.2f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        progress = c.progress;
        EXPECT_FLOAT_EQ(LevelsManager::GetCurrentLevelProgress(), c.progress);
        EXPECT_EQ(LevelsManager::IsCurrentLevelFinished(), c.finished);
    }
    Entities::SetRaceLink(saved);
}

// In C++ the remainder takes the sign of the left operand, so -1 % 20 is -1; Wrap has to give 19,
// and 19 for -21 as well. A modulus of 0 gives 0 instead of a division by zero.
TEST(LocationsWrap, NeverNegative) {
    struct Case {
        int a, m, expected;
    };
    for (const Case& c :
         {Case{-1, 20, 19}, Case{-21, 20, 19}, Case{22, 20, 2}, Case{0, 20, 0}, Case{5, 0, 0}})
        EXPECT_EQ(LocationsManager::Wrap(c.a, c.m), c.expected) << c.a << " mod " << c.m;
}

}  // namespace
