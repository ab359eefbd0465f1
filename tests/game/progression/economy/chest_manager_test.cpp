/*
 * Tests the chest room from entry to the last chest: keys, turns, shuffled rewards, saved counters
 * and the tables that set the coins. Most tests enter a visit with UIStateChestEnter, which counts
 * the visit, cuts the keys to three and shuffles that visit's row, and then open chests or read
 * the current ones. Since the shuffle is random, results are compared as sorted lists or through
 * the digits of the coins. Progress lives in storage and outlasts Restart, so tests that loop over
 * cases write or remove the counters themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/economy_fixture.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "support/logged_lines.h"

namespace {

using Tavrin::Application::Managers::ChestManager;
using Tavrin::Managers::StorageManager;
using ChestType = ChestManager::ChestType;
using GameEvents = Tavrin::Application::Events;

constexpr ChestType R = ChestType::Regular;
constexpr ChestType B = ChestType::Best;

// Three turns with one Best chest each, three visits of distinct coins: every coin names its
// visit (hundreds), turn (tens) and step (ones), so a coin shows where it came from.
constexpr const char* kTables = R"(isRemote: false
types:
  - [Regular, Regular, Best]
  - [Regular, Best, Regular]
  - [Best, Regular, Regular]
currencies:
  - [[1, 2, 3], [11, 12, 13], [21, 22, 23]]
  - [[101, 102, 103], [111, 112, 113], [121, 122, 123]]
  - [[201, 202, 203], [211, 212, 213], [221, 222, 223]]
)";

// Two driver skins, one owned from the start: one Best chest's worth.
constexpr const char* kDrivers =
    R"({"type": "Tavrin.Application.Items.DriverSkinsGroup", "groupName": "Drivers",
 "defaultCount": 1, "items": [{"name": "Rookie"}, {"name": "Ace"}]})";

class ChestTest : public tavrin::test::EconomyTest {
  public:
    // The driver content names its group class as text, so the data asset types are registered
    // before the base setup runs.
    void SetUp() override {
        Tavrin::Application::Items::RegisterDataAssets();
        EconomyTest::SetUp();
    }
    TavrinTests::Files Content() override {
        return {{"Settings/settings.chest.yaml", tables}, {"Items/drivers.json", kDrivers}};
    }

    // The fallback of -99 tells a key that was never written from a stored 0, which is a real
    // value for both counters: no keys left, or the first visit.
    static int StoredKeys() { return StorageManager::GetInt(ChestManager::keysStorageKey, -99); }
    static int StoredShows() { return StorageManager::GetInt(ChestManager::showsStorageKey, -99); }

    std::string tables = kTables;
};

// The authored (type, coin) pairs of one turn of a visit, sorted.
std::vector<std::pair<ChestType, int>> AuthoredTurn(int show, int turn) {
    const ChestType types[3][3] = {{R, R, B}, {R, B, R}, {B, R, R}};
    std::vector<std::pair<ChestType, int>> pairs;
    for (int step = 0; step < 3; ++step) {
        const int author = step;  // the authored position of a type is also its coin's
        pairs.emplace_back(types[turn][author], show * 100 + turn * 10 + author + 1);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST_F(ChestTest, AVisitWalksThreeTurnsOfThreeOpeningsPayingTheShuffledPairs) {
    StorageManager::SetInt(ChestManager::keysStorageKey, 5);
    EXPECT_TRUE(ChestManager::IsAvailable());
    ChestManager::UIStateChestEnter();
    EXPECT_EQ(ChestManager::GetCurrentShowCount(), 0) << "the first visit is show 0";
    EXPECT_EQ(ChestManager::GetCurrentKeysCount(), 3) << "keys above 3 are dropped";

    // The state expected after each of the nine openings. In the third row the last key of turn 0
    // is spent, 9 - 3 = 6 chests stay closed and the step is back at 0.
    struct Step {
        int turn, keysAfter, closedAfter, stepIndexAfter;
    } const walk[] = {
        {0, 2, 8, 1}, {0, 1, 7, 2}, {0, 0, 6, 0},  // the third opening wraps the step
        {1, 2, 5, 1}, {1, 1, 4, 2}, {1, 0, 3, 0},  //
        {2, 2, 2, 1}, {2, 1, 1, 2}, {2, 0, 0, 0},
    };
    tavrin::test::EventLog log;
    log.Watch(GameEvents::ChestOpened);
    log.Watch(GameEvents::BestChestOpened);
    log.Watch(GameEvents::KeysRestored);
    std::vector<std::pair<ChestType, int>> turnPairs;
    for (std::size_t i = 0; i < std::size(walk); ++i) {
        const Step& s = walk[i];
        SCOPED_TRACE(testing::Message() << "opening " << i + 1);
        // Three keys pay for one turn, so this branch runs before openings 4 and 7, and the turn
        // is read only after the keys are back.
        if (!ChestManager::HaveKeys()) {
            ChestManager::RestoreKeys();
            EXPECT_EQ(log.lines.back(), "KeysRestored");
        }
        ASSERT_EQ(ChestManager::GetCurrentTurn(), s.turn);
        // Read before the opening, because OpenChest moves on to the next step and the current
        // chest is then another one.
        const ChestManager::ChestInfo info = ChestManager::GetCurrentChestInfo();
        turnPairs.emplace_back(info.chestType, info.currency);
        // Drops a KeysRestored line as well, so the comparison below sees just what this opening
        // raised. For a Best chest its own event comes before the general one.
        log.lines.clear();
        EXPECT_EQ(ChestManager::OpenChest(), info.chestType);
        const std::vector<std::string> raised =
            info.chestType == B ? std::vector<std::string>{"BestChestOpened", "ChestOpened"}
                                : std::vector<std::string>{"ChestOpened"};
        EXPECT_EQ(log.lines, raised);
        EXPECT_EQ(ChestManager::GetCurrentKeysCount(), s.keysAfter);
        EXPECT_EQ(StoredKeys(), s.keysAfter) << "every opening is saved";
        EXPECT_EQ(ChestManager::GetClosedChestsCount(), s.closedAfter);
        EXPECT_EQ(ChestManager::GetCurrentStepIndex(), s.stepIndexAfter);
        // A whole turn has been collected. Its pairs must be the authored ones in some order,
        // which fails if types and coins were shuffled apart.
        if (turnPairs.size() == 3) {
            std::sort(turnPairs.begin(), turnPairs.end());
            EXPECT_EQ(turnPairs, AuthoredTurn(0, s.turn)) << "each type keeps its own coins";
            turnPairs.clear();
        }
    }
    EXPECT_FALSE(ChestManager::HaveKeys());
    EXPECT_FALSE(ChestManager::HaveClosedChests());
}

// Opens chests of the current turn until a Best one has been opened; the events it raised.
std::vector<std::string> OpenUntilBest() {
    tavrin::test::EventLog log;
    log.Watch(Tavrin::Events::ItemUnlocked);
    log.Watch(Tavrin::Events::ItemSelected);
    log.Watch(GameEvents::BestChestOpened);
    log.Watch(GameEvents::ChestOpened);
    while (ChestManager::HaveKeys()) {
        log.lines.clear();
        if (ChestManager::OpenChest() == B) return log.lines;
    }
    ADD_FAILURE() << "the turn has no Best chest";
    return {};
}

// Rookie is owned from the start and Ace is the one locked skin, so the first Best chest unlocks
// and selects Ace, with the item events ahead of the chest events. The second Best chest has no
// skin left to give and must raise its two chest events without them.
TEST_F(ChestTest, ABestChestGivesTheNextLockedDriverSkinAndOnceAllAreOwnedOnlyItsEvents) {
    using Tavrin::Application::Managers::ItemsManager;
    ChestManager::UIStateChestEnter();
    ASSERT_TRUE(ChestManager::IsBaseBestRewardAvailable());
    EXPECT_EQ(OpenUntilBest(),
              (std::vector<std::string>{"ItemUnlocked", "ItemSelected", "BestChestOpened", "ChestOpened"}));
    EXPECT_EQ(ItemsManager::GetLockedDriverSkinsCount(), 0);
    EXPECT_EQ(ItemsManager::GetSelectedDriverSkin().name, "Ace");

    ChestManager::RestoreKeys();
    EXPECT_FALSE(ChestManager::IsBaseBestRewardAvailable());
    EXPECT_EQ(OpenUntilBest(), (std::vector<std::string>{"BestChestOpened", "ChestOpened"}));
}

TEST_F(ChestTest, EveryVisitPaysItsOwnRowUntilTheLastRowWhichLaterVisitsKeep) {
    // Three rows are authored, so visits 4 and 5 stay on index 2. Dividing a coin by 100 gives its
    // row whatever the shuffle did: 213 / 100 is 2, and 13 / 100 is 0.
    const int rowOfVisit[] = {0, 1, 2, 2, 2};
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE(testing::Message() << "visit " << visit + 1);
        ChestManager::UIStateChestEnter();
        EXPECT_EQ(ChestManager::GetCurrentTurnCurrenciesIndex(), rowOfVisit[visit]);
        EXPECT_EQ(ChestManager::GetCurrentChestCurrency() / 100, rowOfVisit[visit]);
    }
}

// The coins of one turn of a visit row, sorted: what a shuffle must keep.
std::vector<int> Sorted(std::vector<int> row) {
    std::sort(row.begin(), row.end());
    return row;
}

TEST_F(ChestTest, EntryShufflesTheTypesWithThisVisitsCoinsAndLeavesTheOtherRows) {
    // The reference follows the manager's live tables through the shuffles, while authored is a
    // copy taken before the first entry and stays as the yardstick.
    const ChestManager::ChestData& data = ChestManager::GetChestData();
    const auto authored = data.currencies;
    ChestManager::UIStateChestEnter();
    for (int turn = 0; turn < 3; ++turn) {
        std::vector<std::pair<ChestType, int>> pairs;
        for (int step = 0; step < 3; ++step)
            pairs.emplace_back(data.types[turn][step], data.currencies[0][turn][step]);
        std::sort(pairs.begin(), pairs.end());
        EXPECT_EQ(pairs, AuthoredTurn(0, turn)) << "turn " << turn << ": a type moves with its coins";
    }
    EXPECT_EQ(data.currencies[1], authored[1]);
    EXPECT_EQ(data.currencies[2], authored[2]);

    ChestManager::UIStateChestEnter();  // visit 2 shuffles row 1 only
    // Copied once rows 0 and 1 have had their shuffle; from here on neither may change again.
    const auto afterSecond = data.currencies;
    bool moved = false;
    for (int visit = 3; visit <= 12; ++visit) {
        ChestManager::UIStateChestEnter();  // every later visit reshuffles the last row
        EXPECT_EQ(data.currencies[0], afterSecond[0]);
        EXPECT_EQ(data.currencies[1], afterSecond[1]);
        for (int turn = 0; turn < 3; ++turn)
            EXPECT_EQ(Sorted(data.currencies[2][turn]), Sorted(authored[2][turn])) << "visit " << visit;
        // A visit may by chance leave the row in its authored order, so one changed order in ten
        // visits is enough. With three chests in each of three turns there are 6 * 6 * 6 = 216
        // orders, which makes ten unchanged visits in a row very unlikely for an even shuffle.
        moved = moved || data.currencies[2] != authored[2];
    }
    EXPECT_TRUE(moved) << "ten visits never reordered the last row";
}

// A save's counters are read through their ranges: a visit count of any value enters the room and
// pays a row there is, every start after, and keys and visits stop at the top of the range.
TEST_F(ChestTest, SavedCountersOutOfRangeEnterTheRoomAndPayARowThereIs) {
    struct Case {
        int shows, keys;
        int row;             // the coin row the visit pays
        int showsAfter;      // the visit counter saved on entry
        int keysAfterLevel;  // a level key added to the saved keys
    };
    // Negative counters count as nothing: -5 shows lead to show 0, and -7 keys plus one give 1. At
    // the top the sums stop instead of wrapping: INT_MAX keys plus one stay INT_MAX, and so does
    // the visit counter.
    const Case cases[] = {
        {-5, 3, 0, 0, 4},
        {INT_MIN, -7, 0, 0, 1},
        {INT_MAX, INT_MAX, 2, INT_MAX, INT_MAX},
        {INT_MAX - 1, 3, 2, INT_MAX, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shows " << c.shows << ", keys " << c.keys);
        StorageManager::SetInt(ChestManager::showsStorageKey, c.shows);
        StorageManager::SetInt(ChestManager::keysStorageKey, c.keys);
        // Flushed before Restart, so that the new start meets these values as a saved game would
        // hold them.
        StorageManager::Save();
        for (int start = 0; start < 2; ++start) {  // the next start after a crash would meet it again
            Restart();
            // The key is added before entering, since entry cuts the keys to three and would hide
            // the sum.
            ChestManager::AddKeys(1);
            EXPECT_EQ(StoredKeys(), c.keysAfterLevel);
            ChestManager::UIStateChestEnter();
            EXPECT_EQ(ChestManager::GetCurrentTurnCurrenciesIndex(), c.row);
            EXPECT_EQ(ChestManager::GetCurrentChestCurrency() / 100, c.row);
            EXPECT_EQ(StoredShows(), c.showsAfter);
            // Entry has just saved a repaired visit count, so the bad values are put back for the
            // second start to meet them again.
            StorageManager::SetInt(ChestManager::showsStorageKey, c.shows);
            StorageManager::SetInt(ChestManager::keysStorageKey, c.keys);
            StorageManager::Save();
        }
    }
}

// The test never calls Save itself, so whatever survives a Restart was written by AddKeys or by
// the entry. Five keys come back after the first one; after the second, the visit is stored as
// show 0 and the keys as 3.
TEST_F(ChestTest, EntryIsSavedAtOnceSoAKillInTheRoomKeepsTheVisitAndTheDroppedKeys) {
    ChestManager::AddKeys(5);
    Restart();
    EXPECT_EQ(ChestManager::GetCurrentKeysCount(), 5) << "AddKeys flushes";
    ChestManager::UIStateChestEnter();
    Restart();
    EXPECT_EQ(StoredShows(), 0);
    EXPECT_EQ(ChestManager::GetCurrentKeysCount(), 3);
    EXPECT_EQ(ChestManager::GetCurrentShowCount(), 0);
}

// A remote text of three Best turns whose first chest pays `first` and every other 7 coins.
std::string RemoteTables(const std::string& first, bool remote = true) {
    return "chestData: {isRemote: " + std::string(remote ? "true" : "false") +
           ", types: [[Best, Best, Best], [Best, Best, Best], [Best, Best, Best]],"
           " currencies: [[[" +
           first + ", 7, 7], [7, 7, 7], [7, 7, 7]]]}";
}

// Remote text that is unmarked or lacks chestData is passed over silently; marked tables with a
// wrong shape, type or value, and text that cannot be parsed, log one error. Both ways the
// authored tables stay. The coin range includes its ends, 0 and 100000.
TEST_F(ChestTest, RemoteTablesReplaceTheAuthoredOnesOnlyWhenMarkedRemoteWholeInShapeAndInRange) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<int> first;  // the remote first chest's coins, when the tables are taken
        bool logged;               // an error says why they are not
    } const cases[] = {
        {"remote tables", RemoteTables("8"), 8, false},
        {"not marked remote", RemoteTables("8", false), std::nullopt, false},
        {"no chestData", "rewardsData: {isRemote: true}", std::nullopt, false},
        {"unreadable", "chestData: [1, 2", std::nullopt, true},
        {"an unknown chest type",
         "chestData: {isRemote: true, types: [[Gold, Best, Best]], currencies: [[[7, 7, 7]]]}", std::nullopt,
         true},
        {"a step missing", "chestData: {isRemote: true, types: [[Best, Best]], currencies: [[[7, 7]]]}",
         std::nullopt, true},
        {"a visit without a turn",
         "chestData: {isRemote: true, types: [[Best, Best, Best], [Best, Best, Best]],"
         " currencies: [[[7, 7, 7]]]}",
         std::nullopt, true},
        {"no visits", "chestData: {isRemote: true, types: [[Best, Best, Best]], currencies: []}",
         std::nullopt, true},
        {"fewer turns than a visit plays",
         "chestData: {isRemote: true, types: [[Best, Best, Best]], currencies: [[[7, 7, 7]]]}", std::nullopt,
         true},
        {"a chest of -100000 coins", RemoteTables("-100000"), std::nullopt, true},
        {"a chest of int max coins", RemoteTables("2147483647"), std::nullopt, true},
        {"a chest at the top of the range", RemoteTables("100000"), 100000, false},
        {"a chest of nothing", RemoteTables("0"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Storage outlasts Restart, so without this the visits of earlier cases would add up and
        // the entry below would no longer be the first visit, which pays row 0.
        StorageManager::Remove(ChestManager::showsStorageKey);
        ChestManager::EnsureInitialized();
        // Listening starts after the initialisation, so the count covers what the remote text
        // caused.
        const tavrin::test::LoggedLines log(spdlog::level::err);
        Tavrin::Events::RemoteParametersReceived.Call(c.text);
        // The valid remote tables hold one visit and the authored ones three, so the number of
        // rows tells which set is in use.
        EXPECT_EQ(ChestManager::GetChestData().currencies.size(), c.first ? 1u : 3u);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
        ChestManager::UIStateChestEnter();
        // Entry has shuffled the turn, so both sides are sorted before comparing: a first chest of
        // 8 is expected as 7, 7, 8.
        std::vector<int> coins = ChestManager::GetCurrentTurnCurrencies();
        std::sort(coins.begin(), coins.end());
        if (c.first) {
            std::vector<int> remote{*c.first, 7, 7};
            std::sort(remote.begin(), remote.end());
            EXPECT_EQ(coins, remote);
        } else {
            // The authored coins of the first visit end at 23, while those of the later visits
            // start at 101.
            EXPECT_LT(coins.back(), 100) << "the authored first visit pays";
        }
    }
}

// Authored tables of the wrong shape or with a value out of range stop the start, naming the file
// and the place.
TEST_F(ChestTest, BadAuthoredTablesFailNamingTheFileAndThePlace) {
    std::string negative = kTables;
    // The searched text is 15 characters long, and the replacement changes its middle coin.
    // Counted from 0 that is visit 1, turn 1, step 1, the place the message has to name.
    negative.replace(negative.find("[111, 112, 113]"), 15, "[111, -5, 113]");
    struct Case {
        const char* name;
        std::string tables;
        const char* place;
    } const cases[] = {
        {"a visit short of a turn",
         "types: [[Regular, Regular, Best], [Regular, Regular, Best]]\ncurrencies: [[[1, 2, 3]]]\n",
         "currencies[0]"},
        {"a chest of -5 coins", negative, "currencies[1][1][1] -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The old folder is destroyed before the new one is built; assigning directly would have
        // both exist at once for a moment.
        folder_.reset();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(
            TavrinTests::Files{{"Settings/settings.chest.yaml", c.tables}});
        try {
            // The first use after Restart, so the tables are read from the new folder here. The
            // line after it is reached only if they were accepted.
            ChestManager::EnsureInitialized();
            ADD_FAILURE() << "the tables were accepted";
        } catch (const Tavrin::Exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("Settings/settings.chest"), std::string::npos) << message;
            EXPECT_NE(message.find(c.place), std::string::npos) << message;
        }
    }
}

}  // namespace
