#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "framework/managers/storage_manager.h"

namespace {

using Tavrin::Managers::StorageManager;
namespace fs = std::filesystem;

class StorageManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tavrin-storage-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        StorageManager::ResetForTests();
        StorageManager::SetFolder(folder.string());
    }
    void TearDown() override {
        StorageManager::ResetForTests();
        fs::remove_all(folder);
    }
    void Restart() {
        StorageManager::ResetForTests();
        StorageManager::SetFolder(folder.string());
    }
    fs::path folder;
};

TEST_F(StorageManagerTest, BooleansAreOneAndZero) {
    EXPECT_TRUE(StorageManager::GetBool("absent", true));
    EXPECT_FALSE(StorageManager::GetBool("absent", false));
    StorageManager::SetInt("two", 2);
    EXPECT_FALSE(StorageManager::GetBool("two", true)) << "only 1 reads as true";
    StorageManager::SetBool("flag", true);
    EXPECT_EQ(StorageManager::GetInt("flag"), 1);
}

TEST_F(StorageManagerTest, IncreaseAndDecreaseStartFromZeroAndWrap) {
    StorageManager::IncreaseInt("coins", 5);
    EXPECT_EQ(StorageManager::GetInt("coins"), 5);
    StorageManager::DecreaseInt("coins", 7);
    EXPECT_EQ(StorageManager::GetInt("coins"), -2);
    StorageManager::SetInt("big", INT_MAX);
    StorageManager::IncreaseInt("big", 1);
    EXPECT_EQ(StorageManager::GetInt("big"), INT_MIN);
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
    StorageManager::Clear();
    Restart();
    EXPECT_FALSE(StorageManager::HasKey("values.level"));
}

}  // namespace
