/*
 * Runs the static store manager against a real folder and checks what is in memory apart from what
 * is on disk. The fixture empties its folder and resets the manager around each case, since the
 * manager's state is shared by the whole process. Two views of the disk are used: Restart drops
 * the open store and loads the folder again, while OnDisk opens a second store beside the live
 * one. The transaction cases also compare saveCount, which tells one merged write from several.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <stdexcept>

#include "engine/prefs/prefs_store.h"
#include "framework/managers/storage_manager.h"
#include "support/case_folder.h"

namespace {

using Tavrin::Managers::StorageManager;
namespace fs = std::filesystem;

class StorageManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = tavrin::test::CaseFolder("tavrin-storage");
        fs::remove_all(folder);
        StorageManager::Reset();
        StorageManager::SetFolder(folder.string());
    }
    void TearDown() override {
        StorageManager::Reset();
        fs::remove_all(folder);
    }
    // Plays a new process: Reset drops the values in memory without writing them, so reads after
    // SetFolder see just what had been saved.
    void Restart() {
        StorageManager::Reset();
        StorageManager::SetFolder(folder.string());
    }
    fs::path folder;
};

TEST_F(StorageManagerTest, BooleansAreOneAndZero) {
    EXPECT_TRUE(StorageManager::GetBool("absent", true));
    EXPECT_FALSE(StorageManager::GetBool("absent", false));
    // The default below is true, so a false answer must come from the stored 2 and not from the
    // fallback for a missing key.
    StorageManager::SetInt("two", 2);
    EXPECT_FALSE(StorageManager::GetBool("two", true)) << "only 1 reads as true";
    StorageManager::SetBool("flag", true);
    EXPECT_EQ(StorageManager::GetInt("flag"), 1);
}

TEST_F(StorageManagerTest, IncreaseAndDecreaseStartFromZeroAndStopAtTheEnds) {
    StorageManager::IncreaseInt("coins", 5);
    EXPECT_EQ(StorageManager::GetInt("coins"), 5);
    StorageManager::DecreaseInt("coins", 7);
    EXPECT_EQ(StorageManager::GetInt("coins"), -2);
    StorageManager::SetInt("big", INT_MAX);
    StorageManager::IncreaseInt("big", 1);
    EXPECT_EQ(StorageManager::GetInt("big"), INT_MAX);
    // INT_MIN + 1 less 2 would be one below INT_MIN, so the result stops at INT_MIN instead of
    // wrapping to a positive number.
    StorageManager::SetInt("small", INT_MIN + 1);
    StorageManager::DecreaseInt("small", 2);
    EXPECT_EQ(StorageManager::GetInt("small"), INT_MIN);
    // From an absent key this is 0 - INT_MIN, one more than INT_MAX. INT_MIN has no positive
    // counterpart in an int, so a decrease done by negating the amount first would overflow.
    StorageManager::DecreaseInt("none", INT_MIN);
    EXPECT_EQ(StorageManager::GetInt("none"), INT_MAX);
}

TEST_F(StorageManagerTest, OnlySavedValuesSurviveARestart) {
    StorageManager::SetInt("values.level", 4);
    StorageManager::SetString("name", "racer");
    ASSERT_TRUE(StorageManager::Save());
    StorageManager::SetInt("values.level", 5);  // never saved
    Restart();
    EXPECT_EQ(StorageManager::GetInt("values.level", 1), 4);
    EXPECT_EQ(StorageManager::GetString("name"), "racer");
}

TEST_F(StorageManagerTest, ClearWritesTheEmptyStoreAtOnce) {
    StorageManager::SetInt("values.level", 4);
    ASSERT_TRUE(StorageManager::Save());
    // No Save follows, so the key missing after the restart shows that Clear wrote by itself.
    StorageManager::Clear();
    Restart();
    EXPECT_FALSE(StorageManager::HasKey("values.level"));
}

// What a restart would find on disk now, read beside the open store.
int OnDisk(const fs::path& folder, const char* key) {
    // The fallback -1 marks a key that is absent on disk; the cases here store no negative values.
    return engine::prefs::PrefsStore(folder).GetInt(key, -1);
}

// The saves of one action wait for its end and go to disk as one write: a kill before the end
// finds none of the action, after it all of it.
TEST_F(StorageManagerTest, ATransactionWritesOnceAtItsOutermostEnd) {
    StorageManager::SetInt("values.currency", 100);
    ASSERT_TRUE(StorageManager::Save());
    // Later counts are compared with this one, because the setup save has already been counted.
    const std::uint64_t writes = StorageManager::saveCount();
    {
        StorageManager::Transaction action;
        EXPECT_TRUE(StorageManager::InTransaction());
        StorageManager::SetInt("values.currency", 20);
        EXPECT_TRUE(StorageManager::Save()) << "a save put off is no failure";
        {
            StorageManager::Transaction inner;
            StorageManager::SetInt("values.level", 7);
            StorageManager::Save();
        }
        EXPECT_EQ(OnDisk(folder, "values.currency"), 100) << "the inner end writes nothing";
        EXPECT_EQ(OnDisk(folder, "values.level"), -1);
        StorageManager::SetInt("upgrade.level", 2);
        StorageManager::Save();
        EXPECT_EQ(StorageManager::saveCount(), writes);
    }
    EXPECT_FALSE(StorageManager::InTransaction());
    EXPECT_EQ(StorageManager::saveCount(), writes + 1);
    EXPECT_EQ(OnDisk(folder, "values.currency"), 20);
    EXPECT_EQ(OnDisk(folder, "values.level"), 7);
    EXPECT_EQ(OnDisk(folder, "upgrade.level"), 2);

    { StorageManager::Transaction nothingSaved; }
    EXPECT_EQ(StorageManager::saveCount(), writes + 1) << "an action that saved nothing writes nothing";
}

// An action cut short by an exception still writes what it changed at its end, as the next save
// would have; the store it leaves is not in a transaction any more.
TEST_F(StorageManagerTest, ATransactionEndedByAnExceptionStillWrites) {
    // The transaction's destructor runs while the stack unwinds, before the handler is entered, so
    // its write is done by the checks below.
    try {
        StorageManager::Transaction action;
        StorageManager::SetInt("values.keys", 2);
        StorageManager::Save();
        throw std::runtime_error("a handler failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(StorageManager::InTransaction());
    EXPECT_EQ(OnDisk(folder, "values.keys"), 2);
    StorageManager::SetInt("values.keys", 3);
    ASSERT_TRUE(StorageManager::Save());
    EXPECT_EQ(OnDisk(folder, "values.keys"), 3) << "saves are immediate again";
}

}  // namespace
