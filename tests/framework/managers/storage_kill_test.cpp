#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/prefs/prefs_store.h"
#include "framework/managers/storage_manager.h"
#include "save_loop/save_record.h"
#include "support/reset_game.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace record = tavrin::test::save_loop;
using Tavrin::Managers::StorageManager;
using Clock = std::chrono::steady_clock;

fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("tavrin-storage-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The save loop running in its own process: one byte on a pipe when its store is open, then one
// after every complete save.
class SaveLoop {
  public:
    explicit SaveLoop(const fs::path& folder) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string program = TAVRIN_SAVE_LOOP;
        const std::string argument = folder.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        ready_ = fds[0];
    }
    ~SaveLoop() {
        Kill();
        if (ready_ >= 0) ::close(ready_);
    }
    bool started() const { return pid_ > 0; }
    // Whether the next byte came within the timeout.
    bool WaitForByte(std::chrono::milliseconds timeout) {
        pollfd fd{ready_, POLLIN, 0};
        char byte = 0;
        return ::poll(&fd, 1, static_cast<int>(timeout.count())) == 1 && ::read(ready_, &byte, 1) == 1;
    }
    // SIGKILL, then reaped within two seconds; false when it could not be.
    bool Kill() {
        if (pid_ <= 0) return true;
        ::kill(pid_, SIGKILL);
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
    int ready_ = -1;
};

// The real save path killed at random points of many saves: every kill leaves the previous or the
// next complete state, never a torn one, and the level a player sees never goes back.
TEST(StorageKill, EveryKillLeavesACompleteSaveAndProgressNeverGoesBack) {
    constexpr int kKills = 220;
    const fs::path folder = FreshFolder("kill");
    std::mt19937 random(20261219);  // seeded: a failure replays
    // Complete saves to wait for, then a pause that lands anywhere in the save after them.
    std::uniform_int_distribution<int> savesFirst(0, 2);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int seen = 0;
    int progressed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        SaveLoop loop(folder);
        ASSERT_TRUE(loop.started()) << TAVRIN_SAVE_LOOP;
        ASSERT_TRUE(loop.WaitForByte(std::chrono::seconds(10))) << "the save loop never opened its store";
        const int saves = savesFirst(random);
        for (int i = 0; i < saves; ++i)
            ASSERT_TRUE(loop.WaitForByte(std::chrono::seconds(10))) << "the save loop stopped saving";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(loop.Kill()) << "the save loop did not die";

        if (!fs::exists(folder / engine::prefs::PrefsStore::kFileName)) {
            ASSERT_EQ(seen, 0) << "a saved file vanished";
            continue;
        }
        engine::prefs::PrefsStore store(folder);
        ASSERT_TRUE(store.movedAside().empty()) << "a kill left a torn file";
        const int level = store.GetInt(record::kLevel);
        ASSERT_GE(level, seen) << "progress went back";
        if (saves > 0) {
            ASSERT_GT(level, seen) << "a complete save was lost";
        }
        ASSERT_EQ(store.GetInt(record::kCoins), record::CoinsAt(level)) << "values of two saves mixed";
        ASSERT_EQ(store.GetString(record::kProof), record::ProofAt(level)) << "values of two saves mixed";
        if (level > seen) ++progressed;
        seen = level;
    }
    EXPECT_GT(progressed, kKills / 2);
    fs::remove_all(folder);
}

// Saves that cannot reach the disk: each is a clear error naming the file, the game goes on with
// its values in memory, and the good file on disk stays as it was.
class StorageFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
        spdlog::default_logger()->sinks().push_back(sink);
    }
    void TearDown() override {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        tavrin::test::ResetGame();
        fs::remove_all(folder);
    }
    // A good save of level 5 in dataFolder, then a reopened store there.
    void SaveGoodFile(const fs::path& dataFolder) {
        StorageManager::SetFolder(dataFolder.string());
        StorageManager::SetInt(record::kLevel, 5);
        ASSERT_TRUE(StorageManager::Save());
        StorageManager::ResetForTests();
        StorageManager::SetFolder(dataFolder.string());
    }
    void ExpectFailedSaveKeepsPlaying(const fs::path& file, const std::string& before) {
        StorageManager::SetInt(record::kLevel, 6);
        StorageManager::SetString(record::kProof, record::ProofAt(6));
        EXPECT_FALSE(StorageManager::Save());
        EXPECT_NE(log.str().find("[error]"), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(file.string()), std::string::npos)
            << "the message names the file: " << log.str();
        EXPECT_EQ(StorageManager::GetInt(record::kLevel), 6) << "the game goes on in memory";
        StorageManager::IncreaseInt(record::kLevel, 1);
        EXPECT_EQ(StorageManager::GetInt(record::kLevel), 7);
        EXPECT_EQ(ReadAll(file), before) << "the good file is kept";
    }
    fs::path folder;
    std::ostringstream log;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
};

TEST_F(StorageFailureTest, ADataFolderThatIsAFile) {
    const fs::path notAFolder = folder / "data";
    std::ofstream(notAFolder) << "someone else's file";
    StorageManager::SetFolder(notAFolder.string());
    EXPECT_EQ(StorageManager::GetInt(record::kLevel, 1), 1);
    ExpectFailedSaveKeepsPlaying(notAFolder / engine::prefs::PrefsStore::kFileName, "");
    EXPECT_EQ(ReadAll(notAFolder), "someone else's file");
}

// A full disk, made real for this process: files may not grow past a few bytes, so the write of
// the temp file fails as ENOSPC would.
TEST_F(StorageFailureTest, AFullDisk) {
    SaveGoodFile(folder);
    const fs::path file = folder / engine::prefs::PrefsStore::kFileName;
    const std::string before = ReadAll(file);
    ASSERT_EQ(StorageManager::GetInt(record::kLevel), 5);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = before.size() + 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    ExpectFailedSaveKeepsPlaying(file, before);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp")) << "no half-written temp file is left";
}

// A folder the game may read but not write. Root writes anywhere, so there it cannot be shown.
TEST_F(StorageFailureTest, AReadOnlyDataFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    SaveGoodFile(folder);
    const fs::path file = folder / engine::prefs::PrefsStore::kFileName;
    const std::string before = ReadAll(file);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    ExpectFailedSaveKeepsPlaying(file, before);
    fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
