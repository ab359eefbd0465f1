#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/prefs/folder_lock.h"
#include "engine/prefs/prefs_store.h"
#include "support/allocation_counter.h"

namespace {

// Test names and failure messages show a case's label rather than its bytes.
template <class Case>
requires requires(const Case& c) {
    c.label;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

namespace fs = std::filesystem;
using engine::prefs::CrashPoint;
using engine::prefs::PrefsStore;
using engine::prefs::SaveResult;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A fresh data folder per test, and the log lines the store wrote.
class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterized names carry a '/'
        folder_ = fs::temp_directory_path() / ("tavrin-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        log_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", log_));
    }
    void TearDown() override {
        spdlog::set_default_logger(previous_);
        fs::remove_all(folder_);
    }
    std::string Log() const {
        std::string text;
        for (const std::string& line : log_->last_formatted()) text += line;
        return text;
    }
    fs::path file() const { return folder_ / PrefsStore::kFileName; }
    int FilesInFolder() const { return static_cast<int>(std::distance(fs::directory_iterator(folder_), {})); }

    fs::path folder_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_;
    std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(PrefsStoreTest, SavedValuesSurviveAFreshOpen) {
    const std::string tricky = "quote\" back\\slash\nline \xC3\xA9t\xC3\xA9";
    {
        PrefsStore store(folder_);
        store.SetInt("values.level", 7);
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        store.SetFloat("volume", 0.1f);
        store.SetFloat("tiny", 1e-38f);
        store.SetFloat("largest", std::numeric_limits<float>::max());
        store.SetFloat("lowest", std::numeric_limits<float>::lowest());
        store.SetFloat("huge", std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("name", tricky);
        store.SetString("", "empty key");
        store.SetInt("removed", 1);
        store.Remove("removed");
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(folder_);
    EXPECT_EQ(reopened.size(), 11u);
    EXPECT_EQ(reopened.GetInt("values.level"), 7);
    EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reopened.GetFloat("volume"), 0.1f);  // exact, not merely near
    EXPECT_EQ(reopened.GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(reopened.GetFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(reopened.GetFloat("lowest"), std::numeric_limits<float>::lowest());
    EXPECT_EQ(reopened.GetFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(reopened.GetFloat("nan")));
    EXPECT_EQ(reopened.GetString("name"), tricky);
    EXPECT_EQ(reopened.GetString(""), "empty key");
    EXPECT_FALSE(reopened.Has("removed"));
    EXPECT_TRUE(reopened.movedAside().empty());
    EXPECT_NE(ReadAll(file()).find("\"volume\": {\n      \"float\": 0.1\n"), std::string::npos)
        << ReadAll(file());
}

TEST_F(PrefsStoreTest, ChangesReachTheDiskOnlyOnSave) {
    {
        PrefsStore store(folder_);
        store.SetInt("coins", 10);
        ASSERT_TRUE(store.Save());
        store.SetInt("coins", 99);
        store.Clear();  // memory only too
        EXPECT_FALSE(store.Has("coins"));
    }
    EXPECT_EQ(PrefsStore(folder_).GetInt("coins"), 10);
}

// A save after no change leaves the file alone (two flushes saved); any change writes again.
TEST_F(PrefsStoreTest, ASaveWritesOnlyWhenAValueChanged) {
    {
        PrefsStore store(folder_);
        store.SetInt("coins", 10);
        store.SetFloat("volume", -0.f);
        store.SetString("name", "Ann");
        ASSERT_TRUE(store.Save());
    }
    struct Case {
        const char* label;
        void (*change)(PrefsStore&);
        bool writes;
    };
    const Case cases[] = {
        {"nothing", [](PrefsStore&) {}, false},
        {"the same int", [](PrefsStore& s) { s.SetInt("coins", 10); }, false},
        {"the same float", [](PrefsStore& s) { s.SetFloat("volume", -0.f); }, false},
        {"the same text", [](PrefsStore& s) { s.SetString("name", "Ann"); }, false},
        {"an absent key removed", [](PrefsStore& s) { s.Remove("keys"); }, false},
        {"another int", [](PrefsStore& s) { s.SetInt("coins", 11); }, true},
        {"zero for minus zero", [](PrefsStore& s) { s.SetFloat("volume", 0.f); }, true},
        {"other text", [](PrefsStore& s) { s.SetString("name", "Bo"); }, true},
        {"the int as text", [](PrefsStore& s) { s.SetString("coins", "10"); }, true},
        {"a new key", [](PrefsStore& s) { s.SetInt("keys", 0); }, true},
        {"a key removed", [](PrefsStore& s) { s.Remove("coins"); }, true},
        {"everything cleared", [](PrefsStore& s) { s.Clear(); }, true},
        {"changed and changed back",
         [](PrefsStore& s) {
             s.SetInt("coins", 3);
             s.SetInt("coins", 10);
         },
         true},
    };
    for (const Case& c : cases) {
        PrefsStore store(folder_);
        ASSERT_FALSE(store.unsaved()) << c.label << ": a clean open holds what the file holds";
        c.change(store);
        const SaveResult first = store.Save();
        EXPECT_TRUE(first.ok) << c.label;
        EXPECT_EQ(!first.unchanged, c.writes) << c.label;
        EXPECT_TRUE(store.Save().unchanged) << c.label << ": a second save has nothing new";
        EXPECT_EQ(PrefsStore(folder_).GetString("name"), store.GetString("name")) << c.label;
        // Back to the file every case starts from.
        store.Clear();
        store.SetInt("coins", 10);
        store.SetFloat("volume", -0.f);
        store.SetString("name", "Ann");
        ASSERT_TRUE(store.Save());
    }
}

// A save that did not reach the disk leaves the change to the next save.
TEST_F(PrefsStoreTest, AFailedSaveIsWrittenByTheNextOne) {
    PrefsStore store(folder_);
    store.SetInt("coins", 10);
    PrefsStore::SetSaveGate([](const fs::path&) { return std::optional<std::string>("no lock"); });
    EXPECT_FALSE(store.Save());
    PrefsStore::SetSaveGate({});
    const SaveResult retried = store.Save();
    EXPECT_TRUE(retried.ok);
    EXPECT_FALSE(retried.unchanged);
    EXPECT_EQ(PrefsStore(folder_).GetInt("coins"), 10);
    store.SimulateCrashForTests(CrashPoint::BeforeRename);
    EXPECT_FALSE(store.Save()) << "a crash to simulate is not skipped for want of a change";
}

TEST_F(PrefsStoreTest, GettersFallBackWhenAbsentOrOfAnotherType) {
    PrefsStore store(folder_);
    store.SetFloat("speed", 2.5f);
    EXPECT_EQ(store.GetInt("speed", -1), -1);
    EXPECT_EQ(store.GetString("speed", "none"), "none");
    EXPECT_EQ(store.GetFloat("absent", 4.f), 4.f);
    store.SetString("speed", "fast");  // a set replaces whatever type was there
    EXPECT_EQ(store.GetFloat("speed", 0.f), 0.f);
    EXPECT_EQ(store.GetString("speed"), "fast");
}

// Progress set every race (coins, missions, records) keeps its key's node: no allocation, whatever
// the key's length, and a set of another type still replaces the value.
TEST_F(PrefsStoreTest, SettingAStoredKeyAgainAllocatesNothing) {
    PrefsStore store(folder_);
    // Longer than a short string holds in place.
    const std::string count = "missions.collect-coins.progress.count";
    const std::string best = "missions.collect-coins.progress.best";
    const std::string name = "missions.collect-coins.progress.name";
    store.SetInt(count, 1);
    store.SetFloat(best, 1.f);
    store.SetString(name, "a name longer than a short string holds");
    const std::size_t before = tavrin::test::AllocationCount();
    store.SetInt(count, 2);
    store.SetFloat(best, 2.f);
    store.SetString(name, "a shorter name");
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    EXPECT_EQ(store.GetInt(count), 2);
    EXPECT_EQ(store.GetFloat(best), 2.f);
    EXPECT_EQ(store.GetString(name), "a shorter name");
    store.SetString(count, "now text");
    EXPECT_EQ(store.GetInt(count, -1), -1);
    EXPECT_EQ(store.GetString(count), "now text");
}

// A crash anywhere before the rename must leave the previous file, byte for byte, as the one the
// next start loads; after the rename the new file is complete.
struct CrashCase {
    const char* label;
    CrashPoint point;
    bool newValuesSurvive;
};

class PrefsCrashTest : public PrefsStoreTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(PrefsCrashTest, OldFileSurvivesUntilTheRename) {
    std::string before;
    {
        PrefsStore store(folder_);
        store.SetInt("level", 1);
        store.SetString("skin", "red");
        ASSERT_TRUE(store.Save());
        before = ReadAll(file());

        store.SetInt("level", 2);
        store.Remove("skin");
        store.SimulateCrashForTests(GetParam().point);
        EXPECT_FALSE(store.Save());
    }
    PrefsStore reopened(folder_);
    EXPECT_TRUE(reopened.movedAside().empty()) << Log();
    if (GetParam().newValuesSurvive) {
        EXPECT_EQ(reopened.GetInt("level"), 2);
        EXPECT_FALSE(reopened.Has("skin"));
    } else {
        EXPECT_EQ(ReadAll(file()), before);
        EXPECT_EQ(reopened.GetInt("level"), 1);
        EXPECT_EQ(reopened.GetString("skin"), "red");
    }
    // The leftover temp file is cleared on open and the next save goes through.
    EXPECT_EQ(FilesInFolder(), 1);
    reopened.SetInt("level", 3);
    ASSERT_TRUE(reopened.Save());
    EXPECT_EQ(PrefsStore(folder_).GetInt("level"), 3);
}

INSTANTIATE_TEST_SUITE_P(Points, PrefsCrashTest,
                         ::testing::Values(CrashCase{"MidWrite", CrashPoint::MidWrite, false},
                                           CrashCase{"BeforeSync", CrashPoint::BeforeSync, false},
                                           CrashCase{"BeforeRename", CrashPoint::BeforeRename, false},
                                           CrashCase{"BeforeFolderSync", CrashPoint::BeforeFolderSync, true}),
                         [](const ::testing::TestParamInfo<CrashCase>& param) { return param.param.label; });

ino_t InodeOf(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

bool CanSwapNames(const fs::path& folder) {
    const fs::path a = folder / "swap-a", b = folder / "swap-b";
    WriteAll(a, "a");
    WriteAll(b, "b");
    const bool swapped = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
    fs::remove(a);
    fs::remove(b);
    return swapped;
}

// Saves one after another write into the file the save before the last one left, rather than
// making and deleting a file each time; the file the store opens is always the last save.
TEST_F(PrefsStoreTest, SavesTakeTurnsBetweenTwoFilesAndTheLastOneIsWhatOpens) {
    PrefsStore store(folder_);
    const fs::path temp = folder_ / "prefs.json.tmp";
    std::vector<ino_t> saved;                  // the save file after each save
    std::vector<std::string> texts, replaced;  // the save file's text, the temp file's after the next
    for (int level = 1; level <= 4; ++level) {
        store.SetInt("level", level);
        // Shorter each time: a file written over keeps nothing of what it held past the new end.
        store.SetString("note", std::string(static_cast<std::size_t>(50 - 10 * level), 'n'));
        ASSERT_TRUE(store.Save());
        saved.push_back(InodeOf(file()));
        if (level > 1) replaced.push_back(ReadAll(temp));
        texts.push_back(ReadAll(file()));
    }
    if (!CanSwapNames(folder_)) GTEST_SKIP() << "this file system cannot swap two names";
    texts.pop_back();
    EXPECT_EQ(replaced, texts) << "each save kept the one it replaced whole";
    EXPECT_EQ(saved[2], saved[0]);
    EXPECT_EQ(saved[3], saved[1]);
    PrefsStore reopened(folder_);
    EXPECT_TRUE(reopened.movedAside().empty()) << Log();
    EXPECT_EQ(reopened.GetInt("level"), 4);
    EXPECT_EQ(reopened.GetString("note"), std::string(10, 'n'));
    EXPECT_EQ(FilesInFolder(), 1) << "the open clears the other file";
}

// The file a save writes into is written over only while it is nothing but that file: a second
// name of the save file where the temp file goes must not let a save truncate the save file.
struct TempPathCase {
    const char* label;
    void (*make)(const fs::path& file, const fs::path& temp);
};

class PrefsTempPathTest : public PrefsStoreTest, public ::testing::WithParamInterface<TempPathCase> {};

TEST_P(PrefsTempPathTest, ASaveKilledMidWriteLeavesTheSaveFileWhole) {
    PrefsStore store(folder_);
    for (int level = 1; level <= 2; ++level) {
        store.SetInt("level", level);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadAll(file());
    const fs::path temp = folder_ / "prefs.json.tmp";
    fs::remove(temp);
    GetParam().make(file(), temp);
    store.SetInt("level", 3);
    store.SimulateCrashForTests(CrashPoint::MidWrite);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadAll(file()), before);
    EXPECT_EQ(PrefsStore(folder_).GetInt("level"), 2);
}

void HardLink(const fs::path& file, const fs::path& temp) {
    fs::create_hard_link(file, temp);
}
void SymbolicLink(const fs::path& file, const fs::path& temp) {
    fs::create_symlink(file, temp);
}

INSTANTIATE_TEST_SUITE_P(Links, PrefsTempPathTest,
                         ::testing::Values(TempPathCase{"HardLink", HardLink},
                                           TempPathCase{"SymbolicLink", SymbolicLink}),
                         [](const ::testing::TestParamInfo<TempPathCase>& param) {
                             return param.param.label;
                         });

// A file the store cannot use is kept beside it under a telling name, logged, and the game starts
// on defaults; the next save writes a good file without touching the kept one.
struct CorruptCase {
    const char* label;
    std::string text;
};

class PrefsCorruptTest : public PrefsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

const char* const kGoodFile = R"({"format": "tavrin-racer preferences", "version": 1,
  "values": {"coins": {"int": 5}, "volume": {"float": 0.5}, "name": {"string": "Ann"}}})";

TEST_P(PrefsCorruptTest, MovedAsideAndStartsOnDefaults) {
    fs::create_directories(folder_);
    WriteAll(file(), GetParam().text);

    PrefsStore store(folder_);
    EXPECT_EQ(store.size(), 0u);
    ASSERT_FALSE(store.movedAside().empty());
    EXPECT_EQ(store.movedAside().parent_path(), folder_);
    EXPECT_EQ(store.movedAside().filename().string().rfind("prefs.json.corrupt-", 0), 0u);
    EXPECT_EQ(ReadAll(store.movedAside()), GetParam().text);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_NE(Log().find("[warning]"), std::string::npos) << Log();
    EXPECT_NE(Log().find(store.movedAside().filename().string()), std::string::npos) << Log();

    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(folder_).GetInt("coins"), 1);
    EXPECT_EQ(ReadAll(store.movedAside()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptTest,
    ::testing::Values(CorruptCase{"truncated", std::string(kGoodFile).substr(0, 60)},
                      CorruptCase{"empty", ""}, CorruptCase{"binary", "\x01\x02\xff garbage"},
                      CorruptCase{"not_an_object", "[1, 2, 3]"},
                      CorruptCase{"unknown_version", R"({"version": 2, "values": {}})"},
                      CorruptCase{"version_as_text", R"({"version": "1", "values": {}})"},
                      CorruptCase{"values_not_an_object", R"({"version": 1, "values": [1]})"}),
    [](const ::testing::TestParamInfo<CorruptCase>& param) { return param.param.label; });

// A value this build cannot read costs its own key and nothing else: it reads as absent, with a
// warning naming it, the other keys load, and the file as it was is copied aside before the next
// save leaves the key out.
struct UnreadableValueCase {
    const char* label;
    const char* entry;  // the stored form of "keys"
};

class PrefsUnreadableValueTest : public PrefsStoreTest,
                                 public ::testing::WithParamInterface<UnreadableValueCase> {};

TEST_P(PrefsUnreadableValueTest, FallsBackForThatKeyAlone) {
    fs::create_directories(folder_);
    const std::string text =
        std::string(R"({"version": 1, "values": {"values.level": {"int": 5}, "keys": )") + GetParam().entry +
        R"(, "coins": {"int": 500}, "name": {"string": "Ann"}}})";
    WriteAll(file(), text);

    PrefsStore store(folder_);
    EXPECT_TRUE(store.movedAside().empty()) << "the save is not set aside";
    EXPECT_EQ(store.GetInt("values.level"), 5);
    EXPECT_EQ(store.GetInt("coins"), 500);
    EXPECT_EQ(store.GetString("name"), "Ann");
    EXPECT_FALSE(store.Has("keys"));
    EXPECT_EQ(store.GetInt("keys", 7), 7);
    EXPECT_NE(Log().find("[warning] the preference \"keys\""), std::string::npos) << Log();
    ASSERT_FALSE(store.mismatchCopy().empty());
    EXPECT_EQ(ReadAll(store.mismatchCopy()), text);

    ASSERT_TRUE(store.Save());
    PrefsStore reopened(folder_);
    EXPECT_EQ(reopened.GetInt("coins"), 500);
    EXPECT_TRUE(reopened.mismatchCopy().empty()) << "a clean file is not copied again";
    EXPECT_EQ(ReadAll(store.mismatchCopy()), text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrefsUnreadableValueTest,
    ::testing::Values(UnreadableValueCase{"int_beyond_32_bits", R"({"int": 3000000000})"},
                      UnreadableValueCase{"int_below_32_bits", R"({"int": -2147483649})"},
                      UnreadableValueCase{"int_beyond_64_bits", R"({"int": 18446744073709551615})"},
                      UnreadableValueCase{"int_with_a_fraction", R"({"int": 2.5})"},
                      UnreadableValueCase{"int_as_text", R"({"int": "3"})"},
                      UnreadableValueCase{"string_as_number", R"({"string": 3})"},
                      UnreadableValueCase{"float_as_text", R"({"float": "fast"})"},
                      UnreadableValueCase{"unknown_type", R"({"bool": true})"},
                      UnreadableValueCase{"two_types", R"({"int": 1, "float": 1})"},
                      UnreadableValueCase{"bare_number", "3"}),
    [](const ::testing::TestParamInfo<UnreadableValueCase>& param) { return param.param.label; });

TEST_F(PrefsStoreTest, TwoCorruptFilesAreBothKept) {
    fs::create_directories(folder_);
    WriteAll(file(), "first");
    fs::path first = PrefsStore(folder_).movedAside();
    WriteAll(file(), "second");
    fs::path second = PrefsStore(folder_).movedAside();
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadAll(first), "first");
    EXPECT_EQ(ReadAll(second), "second");
}

TEST_F(PrefsStoreTest, GoodHandWrittenFileLoads) {
    fs::create_directories(folder_);
    WriteAll(file(), kGoodFile);
    PrefsStore store(folder_);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_EQ(store.GetString("name"), "Ann");
}

TEST_F(PrefsStoreTest, WriteFailureIsReportedAndKeepsTheOldFile) {
    PrefsStore store(folder_);
    store.SetInt("coins", 5);
    ASSERT_TRUE(store.Save());
    std::string before = ReadAll(file());
    // A directory where the temp file goes makes the create fail, as a full or read-only disk would.
    fs::create_directory(folder_ / "prefs.json.tmp");

    store.SetInt("coins", 6);
    engine::prefs::SaveResult result = store.Save();
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("prefs.json.tmp"), std::string::npos) << result.error;
    EXPECT_NE(Log().find("[error]"), std::string::npos) << Log();
    EXPECT_EQ(ReadAll(file()), before);
}

// Something other than a regular file where the save goes must neither stop the start (a folder),
// block it (a FIFO) nor fill memory (a device, an enormous file): it is moved aside like a corrupt
// file and the next save writes a good one.
struct OddFileCase {
    const char* label;
    void (*make)(const fs::path& file);
};

class PrefsOddFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(PrefsOddFileTest, IsMovedAsideUnread) {
    fs::create_directories(folder_);
    GetParam().make(file());

    PrefsStore store(folder_);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.movedAside().empty()) << Log();
    store.SetInt("coins", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(folder_).GetInt("coins"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsOddFileTest,
    ::testing::Values(
        OddFileCase{"folder", [](const fs::path& file) { fs::create_directory(file); }},
        OddFileCase{"fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        OddFileCase{"device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
        OddFileCase{"dangling_link", [](const fs::path& file) { fs::create_symlink("nowhere", file); }},
        OddFileCase{"oversized",
                    [](const fs::path& file) {
                        std::ofstream(file, std::ios::binary) << "{}";
                        fs::resize_file(file, PrefsStore::kMaxFileBytes + 1);
                    }}),
    [](const ::testing::TestParamInfo<OddFileCase>& param) { return param.param.label; });

TEST_F(PrefsStoreTest, ManyKeysSaveAndLoadQuickly) {
    constexpr int kKeys = 100000;
    const auto start = std::chrono::steady_clock::now();
    {
        PrefsStore store(folder_);
        for (int i = 0; i < kKeys; ++i) store.SetInt("key." + std::to_string(i), i);
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(folder_);
    EXPECT_EQ(reopened.size(), static_cast<std::size_t>(kKeys));
    EXPECT_EQ(reopened.GetInt("key.99999"), 99999);
    // Linear lookups per key took minutes here; sorted objects take well under a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(PrefsStoreTest, TextThatIsNotUtf8DoesNotStopTheSave) {
    {
        PrefsStore store(folder_);
        store.SetString("name", "caf\xE9");
        store.SetInt("level", 4);
        ASSERT_TRUE(store.Save());
    }
    PrefsStore reopened(folder_);
    EXPECT_TRUE(reopened.movedAside().empty());
    EXPECT_EQ(reopened.GetInt("level"), 4);
    EXPECT_EQ(reopened.GetString("name"), "caf\xEF\xBF\xBD");
}

TEST_F(PrefsStoreTest, AFileNestedTooDeeplyIsMovedAside) {
    fs::create_directories(folder_);
    WriteAll(file(), R"({"version": 1, "values": {"a": )" + std::string(100000, '[') + "}}");
    PrefsStore store(folder_);
    EXPECT_FALSE(store.movedAside().empty());
    EXPECT_NE(Log().find("nested too deeply"), std::string::npos) << Log();
}

TEST_F(PrefsStoreTest, TheFolderLockIsExclusiveUntilReleased) {
    std::string error;
    std::optional<engine::prefs::FolderLock> first = engine::prefs::FolderLock::Acquire(folder_, error);
    ASSERT_TRUE(first) << error;
    // A second open and flock conflicts even in the same process, as a second copy of the game would.
    EXPECT_FALSE(engine::prefs::FolderLock::Acquire(folder_, error));
    EXPECT_NE(error.find("another copy"), std::string::npos) << error;
    std::optional<engine::prefs::FolderLock> moved = std::move(first);
    first.reset();  // a moved-from lock releases nothing
    EXPECT_FALSE(engine::prefs::FolderLock::Acquire(folder_, error));
    moved.reset();
    EXPECT_TRUE(engine::prefs::FolderLock::Acquire(folder_, error)) << error;
}

TEST_F(PrefsStoreTest, AFolderLockThatCannotBeTakenSaysWhy) {
    using engine::prefs::FolderLock;
    std::string error;
    FolderLock::Refusal refusal = FolderLock::Refusal::HeldByAnotherCopy;
    EXPECT_FALSE(FolderLock::Acquire("/proc/tavrin-no-such-folder", error, &refusal));
    EXPECT_NE(error.find("tavrin-no-such-folder"), std::string::npos) << error;
    EXPECT_EQ(refusal, FolderLock::Refusal::Unavailable);
    std::optional<FolderLock> first = FolderLock::Acquire(folder_, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(FolderLock::Acquire(folder_, error, &refusal));
    EXPECT_EQ(refusal, FolderLock::Refusal::HeldByAnotherCopy);
}

// Nothing inside the folder holds the lock, so emptying the folder under a running copy (its save,
// any file a lock could live in) lets no second copy in.
TEST_F(PrefsStoreTest, EmptyingTheFolderUnderTheHolderLetsNoSecondCopyIn) {
    using engine::prefs::FolderLock;
    std::string error;
    std::optional<FolderLock> first = FolderLock::Acquire(folder_, error);
    ASSERT_TRUE(first) << error;
    {
        PrefsStore store(folder_);
        ASSERT_TRUE(store.Save());
    }
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    FolderLock::Refusal refusal = FolderLock::Refusal::Unavailable;
    EXPECT_FALSE(FolderLock::Acquire(folder_, error, &refusal)) << "a second copy got in";
    EXPECT_EQ(refusal, FolderLock::Refusal::HeldByAnotherCopy);
    EXPECT_FALSE(first->Lost());
}

// A folder moved away or removed from under the holder is no longer the one it locked: a save there
// could meet a second copy's, so the lock says it is lost, and why.
TEST_F(PrefsStoreTest, ALockKnowsWhenItsFolderIsReplacedOrRemoved) {
    using engine::prefs::FolderLock;
    std::string error;
    std::optional<FolderLock> lock = FolderLock::Acquire(folder_, error);
    ASSERT_TRUE(lock) << error;
    const fs::path moved = folder_.string() + ".moved";
    fs::rename(folder_, moved);
    fs::create_directories(folder_);
    ASSERT_TRUE(lock->Lost());
    EXPECT_NE(lock->Lost()->find("replaced"), std::string::npos) << *lock->Lost();
    fs::remove_all(folder_);
    ASSERT_TRUE(lock->Lost());
    EXPECT_NE(lock->Lost()->find("removed"), std::string::npos) << *lock->Lost();
    fs::rename(moved, folder_);
    EXPECT_FALSE(lock->Lost()) << "the locked folder is back in its place";
}

// The process-wide gate refuses a save before anything is written, and the observer hears every
// outcome, refused or written.
TEST_F(PrefsStoreTest, AGateRefusesSavesBeforeWritingAndTheObserverHearsEachOutcome) {
    std::vector<std::string> heard;
    PrefsStore::SetSaveObserver(
        [&](const engine::prefs::SaveResult& r) { heard.push_back(r.ok ? "ok" : r.error); });
    bool refuse = true;
    PrefsStore::SetSaveGate([&](const fs::path& folder) -> std::optional<std::string> {
        EXPECT_EQ(folder, folder_);
        if (refuse) return "no lock";
        return std::nullopt;
    });
    PrefsStore store(folder_);
    store.SetInt("coins", 5);
    const engine::prefs::SaveResult refused = store.Save();
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, "no lock");
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_NE(Log().find("no lock"), std::string::npos) << Log();
    refuse = false;
    EXPECT_TRUE(store.Save());
    PrefsStore::SetSaveGate(nullptr);
    PrefsStore::SetSaveObserver(nullptr);
    EXPECT_EQ(PrefsStore(folder_).GetInt("coins"), 5);
    EXPECT_EQ(heard, (std::vector<std::string>{"no lock", "ok"}));
}

TEST_F(PrefsStoreTest, CreatesAMissingDataFolder) {
    fs::path nested = folder_ / "a" / "b";
    PrefsStore store(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(fs::exists(nested / PrefsStore::kFileName));
}

struct FolderCase {
    const char* label;
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* override;
    const char* expected;
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, FollowsOverrideThenXdgThenHome) {
    const FolderCase& c = GetParam();
    if (c.xdg)
        ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(engine::prefs::DataFolder(c.override), fs::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    ::testing::Values(FolderCase{"override", "/xdg", "/home/u", "/tmp/run", "/tmp/run"},
                      FolderCase{"xdg", "/xdg", "/home/u", "", "/xdg/tavrin-racer"},
                      FolderCase{"xdg_unset", nullptr, "/home/u", "", "/home/u/.local/share/tavrin-racer"},
                      FolderCase{"xdg_empty", "", "/home/u", "", "/home/u/.local/share/tavrin-racer"},
                      FolderCase{"xdg_relative_ignored", "data", "/home/u", "",
                                 "/home/u/.local/share/tavrin-racer"}),
    [](const ::testing::TestParamInfo<FolderCase>& param) { return param.param.label; });

}  // namespace
