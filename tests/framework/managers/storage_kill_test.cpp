#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/prefs/prefs_store.h"
#include "framework/managers/storage_manager.h"
#include "save_loop/flow_record.h"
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

// A loop program in its own process, its standard output on a pipe: the save loop writes a byte
// when its store is open and one after every complete save, the flow loop a line per tap.
class LoopProcess {
  public:
    explicit LoopProcess(std::vector<std::string> arguments) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~LoopProcess() {
        Kill();
        if (out_ >= 0) ::close(out_);
    }
    bool started() const { return pid_ > 0; }
    // Whether the next byte came within the timeout.
    bool WaitForByte(std::chrono::milliseconds timeout) {
        pollfd fd{out_, POLLIN, 0};
        char byte = 0;
        return ::poll(&fd, 1, static_cast<int>(timeout.count())) == 1 && ::read(out_, &byte, 1) == 1;
    }
    // The next whole line within the timeout; none at the end of the output or past the timeout.
    std::optional<std::string> NextLine(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0) return std::nullopt;
            pollfd fd{out_, POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) != 1) return std::nullopt;
            char chunk[4096];
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // SIGKILL, then reaped within two seconds; false when it could not be.
    bool Kill() {
        if (pid_ <= 0) return true;
        ::kill(pid_, SIGKILL);
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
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
        LoopProcess loop({TAVRIN_SAVE_LOOP, folder.string()});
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

// The coins of a "coins=<n> …" state.
long long CoinsOf(std::string_view state) {
    return std::stoll(std::string(state.substr(6, state.find(' ') - 6)));
}

// What the kill loop found for one flow.
struct FlowKills {
    int kills = 0, restarts = 0, duplicated = 0, lost = 0, torn = 0;
};

std::string_view RestOf(std::string_view state) {
    const std::size_t space = state.find(' ');
    return space == std::string_view::npos ? std::string_view{} : state.substr(space + 1);
}

// The count a start that read neither `done` nor `shown` adds to. Coins of the tap without the
// rest of it, or the rest without its coins: a payment made (or to be made) twice is duplicated,
// a spend without its purchase or a payment gone is lost; anything else is torn.
int& Classify(FlowKills& kills, std::string_view state, std::string_view done, std::string_view shown) {
    const long long now = CoinsOf(state), before = CoinsOf(done), after = CoinsOf(shown);
    const int paid = after > before ? 1 : after < before ? -1 : 0;  // the tap pays, spends or neither
    if (paid != 0 && now == after && RestOf(state) == RestOf(done))
        return paid > 0 ? kills.duplicated : kills.lost;
    if (paid != 0 && now == before && RestOf(state) == RestOf(shown))
        return paid > 0 ? kills.lost : kills.duplicated;
    if (now > std::max(before, after)) return kills.duplicated;
    if (now < std::min(before, after)) return kills.lost;
    return kills.torn;
}

// Each of the player's changes (a daily claim, a won level's payout, an upgrade, a chest opened,
// a mission claimed, a skin taken and worn in the store), killed at random points of its taps,
// in the middle of its writes too: every start after a kill reads the state the last finished tap
// left or the one the tap in flight was shown to leave, so no coin is ever paid twice or lost
// against what the game showed, and nothing else is half changed.
TEST(StorageKill, EveryKillOfAPlayersChangeLeavesItWholeOrNotAtAll) {
    namespace loop = tavrin::test::flow_loop;
    constexpr int kKillsPerFlow = 35;
    std::mt19937 random(20261220);  // seeded: a failure replays
    std::uniform_int_distribution<int> tapsFirst(0, 2);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    std::map<std::string, FlowKills, std::less<>> found;
    for (const std::string_view flow : loop::kFlows) {
        SCOPED_TRACE(std::string(flow));
        const fs::path folder = FreshFolder("flow-" + std::string(flow));
        FlowKills& kills = found[std::string(flow)];
        std::optional<std::string> done, shown;  // the last finished tap's state, the one in flight
        for (int kill = 0; kill < kKillsPerFlow; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            LoopProcess run({TAVRIN_FLOW_LOOP, std::string(flow), folder.string()});
            ASSERT_TRUE(run.started()) << TAVRIN_FLOW_LOOP;
            const std::optional<std::string> start = run.NextLine(std::chrono::seconds(20));
            ASSERT_TRUE(start && start->starts_with(loop::kStart)) << "the flow loop did not start";
            const std::string state = start->substr(2);
            if (done || shown) {
                ++kills.restarts;
                const bool whole = (done && state == *done) || (shown && loop::Matches(state, *shown));
                if (!whole) {
                    ++Classify(kills, state, done.value_or(""), shown.value_or(done.value_or("")));
                    ADD_FAILURE() << "the start read \"" << state
                                  << "\"\n  last tap done: " << done.value_or("none")
                                  << "\n  tap in flight:  " << shown.value_or("none");
                }
            }
            done = state;
            shown.reset();
            // The last tap done, and the one announced after it.
            const auto note = [&done, &shown](const std::string& line) {
                if (line.starts_with(loop::kExpected)) shown = line.substr(2);
                if (!line.starts_with(loop::kDone)) return false;
                done = line.substr(2);
                shown.reset();
                return true;
            };
            // Some taps done, then a kill anywhere: between taps, in one, in the middle of a write.
            const int taps = tapsFirst(random);
            for (int finished = 0; finished < taps;) {
                const std::optional<std::string> line = run.NextLine(std::chrono::seconds(10));
                ASSERT_TRUE(line) << "the flow loop stopped by itself";
                finished += note(*line);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            ASSERT_TRUE(run.Kill()) << "the flow loop did not die";
            ++kills.kills;
            // Every line it wrote before it died.
            while (const std::optional<std::string> line = run.NextLine(std::chrono::seconds(2))) note(*line);
        }
        fs::remove_all(folder);
    }
    int total = 0;
    for (const auto& [flow, kills] : found) {
        total += kills.kills;
        std::printf("%-8s %3d kills, %3d restarts read: %d duplicated, %d lost, %d torn\n", flow.c_str(),
                    kills.kills, kills.restarts, kills.duplicated, kills.lost, kills.torn);
    }
    EXPECT_GE(total, 200);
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
        StorageManager::Reset();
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
