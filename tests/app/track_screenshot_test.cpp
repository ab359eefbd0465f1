/*
 * Takes the track screenshot through a full app run and checks both the picture and the player's
 * data folder. The folder is first given a save at a later level and recorded byte for byte; after
 * the run the same bytes must be there, while the level in memory is the first. The case is
 * skipped where no headless GL context can be created.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/startup.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "framework/managers/storage_manager.h"
#include "game/world/managers/levels_manager.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;

// Joins name and content of each entry, so a file "a" holding "12" adds "a:12". With the names in
// it, an added or renamed file shows up as well as changed content.
std::string Bytes(const fs::path& folder) {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all += entry.path().filename().string() + ":" +
               std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

// The screenshot plays the whole start-up on the shipped content. A player who is far into the
// game still gets the first level's track in the picture, and keeps the progress.
TEST(TrackScreenshot, PicturesTheFirstTrackAndLeavesSavedProgressAlone) {
    std::string error;
    if (!engine::HeadlessGlContext::Create(&error)) GTEST_SKIP() << "no headless GL: " << error;
    const fs::path root =
        fs::temp_directory_path() / ("tavrin-track-shot-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path data = root / "data";
    fs::create_directories(data);
    Tavrin::Managers::StorageManager::SetFolder(data.string());
    Tavrin::Managers::StorageManager::SetInt(Tavrin::Application::Managers::LevelsManager::levelStorageKey,
                                             7);
    ASSERT_TRUE(Tavrin::Managers::StorageManager::Save());
    Tavrin::Managers::StorageManager::Reset();
    // Recorded after the save is on disk and right before the run, so a later difference is the
    // run's doing.
    const std::string saved = Bytes(data);

    app::Options options;
    // The picture goes beside the data folder, not into it, where a new file would upset the byte
    // comparison.
    options.screenshot = (root / "track.png").string();
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    ASSERT_EQ(app::Run(options), 0);

    EXPECT_EQ(Tavrin::Application::Managers::LevelsManager::currentLevelIndex(), 1);
    EXPECT_EQ(Bytes(data), saved) << "the player's save is neither read nor written";
    EXPECT_FALSE(
        fs::exists(fs::temp_directory_path() / ("tavrin-track-screenshot-" + std::to_string(::getpid()))))
        << "the scratch save is gone";
    engine::render::Bitmap picture;
    ASSERT_TRUE(picture.Load(options.screenshot, &error)) << error;
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    // The top corner is open sky: the first location's fog colour (0.72, 0.86, 1).
    const glm::u8vec4 sky = picture.GetPixel(picture.width() - 1, picture.height() - 1);
    // The expected channels are the fog colour times 255: 0.72 gives 183.6, rounded to 184, and
    // 0.86 gives 219.3, rounded to 219. Each may be off by 3.
    EXPECT_NEAR(sky.r, 184, 3);
    EXPECT_NEAR(sky.g, 219, 3);
    EXPECT_NEAR(sky.b, 255, 3);
    tavrin::test::EndGameRun();
    fs::remove_all(root);
}

}  // namespace
