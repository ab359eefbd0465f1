#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/save_notice.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/native/desktop_publisher_sdk.h"
#include "engine/prefs/folder_lock.h"
#include "engine/prefs/prefs_store.h"
#include "framework/core/events.h"
#include "framework/directors/director.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "support/reset_game.h"

namespace {

// Per process: ctest runs each case alone and the whole binary at once, and a run locks its folder.
std::filesystem::path TempFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

// The whole game as the executable starts it, headless, on the shipped content: every layer's
// registrations, the load phases, the start-up walk, the first reset, and a tap that starts the race.
TEST(Startup, HeadlessRunStartsResetsAndATapStartsTheRace) {
    const auto data = TempFolder("tavrin-app-startup");
    std::filesystem::remove_all(data);
    // The day's missions popup was shown already, so the menu is bare and the tap plays.
    std::filesystem::create_directories(data);
    std::ofstream(data / engine::prefs::PrefsStore::kFileName)
        << R"({"format": "tavrin-racer preferences", "version": 1, "values": {"missionsAutoShowTimestamp": {"int": )"
        << std::time(nullptr) << "}}}\n";
    int resets = 0;
    auto counter = Tavrin::Events::PostReset.Add([&resets] { ++resets; });
    app::Options options;
    options.headless = true;
    options.frames = 600;  // the walk takes two frames per start-up class
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.tapAt = 500;
    EXPECT_EQ(app::Run(options), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(Tavrin::Application::Managers::StatesManager::IsGlobalStateGame());
    Tavrin::Events::PostReset -= counter;
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

// Subscriber counts of every named event, the game's too.
std::map<std::string, std::size_t> SubscriberCounts() {
    Tavrin::Application::Events::Register();
    std::map<std::string, std::size_t> counts;
    for (const Tavrin::IEvent* event : Tavrin::Events::All())
        counts[std::string(event->name())] = event->subscriberCount();
    return counts;
}

// Whatever a run of the game subscribed, its managers and its entities, is gone after the one
// reset: a handler that survived here would survive a level in the game too.
TEST(Startup, OneResetAfterARunLeavesEveryEventAsItWas) {
    const auto data = TempFolder("tavrin-app-reset");
    std::filesystem::remove_all(data);
    const std::map<std::string, std::size_t> before = SubscriberCounts();
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.tapAt = 500;
    ASSERT_EQ(app::Run(options), 0);
    EXPECT_NE(SubscriberCounts(), before) << "the run subscribed nothing: the test proves nothing";
    tavrin::test::EndGameRun();
    const std::map<std::string, std::size_t> after = SubscriberCounts();
    for (const auto& [name, count] : after) EXPECT_EQ(count, before.at(name)) << name;
    std::filesystem::remove_all(data);
}

// A second copy on a save folder in use must not start, or the two would write one save over the
// other; the lock is per open file, so holding it here stands in for the first copy.
TEST(Startup, ASecondCopyOnTheSameDataFolderRefusesToStart) {
    const auto data = TempFolder("tavrin-app-locked");
    std::filesystem::remove_all(data);
    std::string error;
    std::optional<engine::prefs::FolderLock> first = engine::prefs::FolderLock::Acquire(data, error);
    ASSERT_TRUE(first) << error;
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    try {
        app::Run(options);
        ADD_FAILURE() << "the second copy started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another copy"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(data / engine::prefs::PrefsStore::kFileName));
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

// A data folder this copy cannot lock (here one that cannot even be made) does not stop the game: it
// plays on, saves nothing, and says so in the log and on screen, at the start and after the race.
TEST(Startup, ADataFolderThatCannotBeLockedPlaysOnSavingNothingAndSaysSo) {
    const std::string data = "/proc/tavrin-no-data-" + std::to_string(::getpid());
    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    spdlog::default_logger()->sinks().push_back(sink);
    app::Session* session = nullptr;
    std::vector<std::string> notices;  // what the notice said at each reset, when shown
    auto reset = Tavrin::Events::PostReset.Add([&] {
        const app::SaveNotice& notice = session->saveGuard->notice();
        notices.push_back(notice.shown() ? notice.text() : "");
    });
    app::Options options;
    options.headless = true;
    options.races = 1;
    options.dataDir = data;
    options.assetDir = TAVRIN_ASSET_DIR;
    testing::internal::CaptureStdout();
    const int exitCode = app::Run(options, [&](app::Session& s) { session = &s; });
    const std::string out = testing::internal::GetCapturedStdout();
    Tavrin::Events::PostReset -= reset;
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_EQ(exitCode, 0) << log.str();
    EXPECT_NE(out.find("race 1: "), std::string::npos) << out;
    EXPECT_NE(log.str().find("saves no progress"), std::string::npos) << log.str();
    ASSERT_EQ(notices.size(), 2u) << "the first reset and the one after the race";
    for (const std::string& notice : notices) {
        EXPECT_NE(notice.find("NOT BEING SAVED"), std::string::npos) << notice;
        EXPECT_NE(notice.find(data), std::string::npos) << notice;
    }
    EXPECT_FALSE(std::filesystem::exists(data));
    tavrin::test::EndGameRun();
}

// Pictures asked for but impossible to write fail the run before it plays, rather than exiting well.
TEST(Startup, ACaptureFolderThatCannotBeWrittenFailsTheRun) {
    const auto data = TempFolder("tavrin-app-capture");
    std::filesystem::remove_all(data);
    app::Options options;
    options.headless = true;
    options.races = 1;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.capture = "/proc/tavrin-no-capture";
    try {
        app::Run(options);
        ADD_FAILURE() << "the run went ahead";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/proc/tavrin-no-capture"), std::string::npos) << e.what();
    }
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

// A headless run that draws pictures of its races has nobody to click an ad away: its ads close by
// themselves, as in any headless run, or the first interstitial would hold the run for good.
TEST(Startup, AHeadlessRunThatCapturesItsRacesNeverWaitsForAClick) {
    const auto data = TempFolder("tavrin-app-capture-ads");
    const auto pictures = TempFolder("tavrin-app-capture-pictures");
    app::Options options;
    options.headless = true;
    options.frames = 2;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    options.capture = pictures.string();
    std::optional<bool> timed;
    app::Run(options, [&timed](app::Session&) { timed = engine::native::DesktopSdk().usesTimedOverlay(); });
    EXPECT_EQ(timed, true);
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(pictures);
}

// A start-up that stops at a failing class ends the run at once with a failure, naming the class,
// instead of idling until the frame budget; content that only a later location uses is found then
// too, not in the reset after the win that reaches it.
struct BrokenContentCase {
    const char* label;
    const char* file;  // under the asset folder
    const char* text;
    const char* named;  // in the failure
};

class StartupFailure : public ::testing::TestWithParam<BrokenContentCase> {};

TEST_P(StartupFailure, ExitsWithItsCause) {
    const auto root = TempFolder("tavrin-app-broken-" + std::string(GetParam().label));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::filesystem::copy(TAVRIN_ASSET_DIR, root / "assets", std::filesystem::copy_options::recursive);
    std::ofstream(root / "assets" / GetParam().file) << GetParam().text;
    int frames = 0;
    auto counter = Tavrin::Events::LateUpdate.Add([&frames] { ++frames; });
    app::Options options;
    options.headless = true;
    options.races = 1;
    options.dataDir = (root / "data").string();
    options.assetDir = (root / "assets").string();
    EXPECT_EQ(app::Run(options), EXIT_FAILURE);
    const std::string& failure = Tavrin::Directors::Director::StartupFailure();
    EXPECT_NE(failure.find("LocationsManager"), std::string::npos) << failure;
    EXPECT_NE(failure.find(GetParam().named), std::string::npos) << failure;
    Tavrin::Events::LateUpdate -= counter;
    EXPECT_EQ(frames, 0) << "the game never started, so no frame reached the managers";
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Content, StartupFailure,
    ::testing::Values(
        BrokenContentCase{"pack", "Locations/LevelPacks/pack.001.json",
                          R"({"type": "Tavrin.Application.Settings.LocationsPack", "locations": 5})",
                          "Locations/LevelPacks/pack.001"},
        BrokenContentCase{"later_finish_block", "Data/Blocks/Jetpack/Canyon/finish.a.json",
                          R"({"type": "Tavrin.Serialization.SerializedBlockData", "size": [1, 1, 50, 0]})",
                          "Data/Blocks/Jetpack/Canyon/finish.a"}),
    [](const ::testing::TestParamInfo<BrokenContentCase>& param) { return param.param.label; });

}  // namespace
