/*
 * Checks that saves requested while a frame's actions are handled, or while the game starts, reach
 * the disk as a single write. Both tests install a write hook on StorageManager and open the
 * folder again with a separate PrefsStore, so they see what is on disk and not just in memory. The
 * folder and the hook are set through static calls, so each test clears its hook and resets the
 * game at its end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/action_saves.h"
#include "app/startup.h"
#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs_store.h"
#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "support/race_content.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Managers::StorageManager;

// The process id keeps test processes running at the same time out of each other's folders.
fs::path ScratchFolder(const std::string& name) {
    return fs::temp_directory_path() / ("tavrin-action-saves-" + std::to_string(::getpid()) + "-" + name);
}

// A tap whose handlers save after each part of what it changes.
TEST(ActionSaves, WhatAFrameOfTapsChangesIsWrittenOnceWhenTheyAreHandled) {
    const fs::path folder = ScratchFolder("tap");
    // Keys left by an earlier run would change the counts below.
    fs::remove_all(folder);
    StorageManager::SetFolder(folder.string());
    std::vector<int> keysOnDisk;  // at each write
    // Each write adds one entry, so the vector's length is the number of writes and each entry is
    // the number of keys that write left on disk.
    StorageManager::SetOnWrite(
        [&] { keysOnDisk.push_back(static_cast<int>(engine::prefs::PrefsStore(folder).size())); });

    engine::Time::Reset();
    engine::World world;
    engine::HeadlessPlatform platform;
    engine::LoopSettings settings;
    settings.deterministic = true;
    // The tap is ordered between the begin and end hooks, so its saves fall within the frame's
    // actions.
    engine::MainLoop loop(world, platform, settings,
                          {{engine::Stage::Input, {"app.actions.begin", "tap", "app.actions.end"}}});
    app::ActionSaves saves(loop);
    bool tap = true;
    loop.AddHook(engine::Stage::Input, "tap", [&] {
        // The exchange lets the tap act in the first frame only, so the second has nothing to
        // save.
        if (!std::exchange(tap, false)) return;
        for (const char* key : {"coins", "claimed", "skin"}) {
            StorageManager::SetInt(key, 1);
            EXPECT_TRUE(StorageManager::Save());
        }
    });
    loop.RunFrame();
    // One write holding all three keys. Writing at each Save would have given {1, 2, 3}.
    EXPECT_EQ(keysOnDisk, std::vector<int>{3});
    loop.RunFrame();  // nothing done, nothing written
    EXPECT_EQ(keysOnDisk, std::vector<int>{3});
    StorageManager::SetInt("coins", 2);  // outside the frame's actions a save writes at once
    EXPECT_TRUE(StorageManager::Save());
    // "coins" was already stored, so the second write again holds three keys.
    EXPECT_EQ(keysOnDisk, (std::vector<int>{3, 3}));

    // The hook refers to keysOnDisk, a local, so it must be gone before the test returns.
    StorageManager::SetOnWrite({});
    tavrin::test::ResetGame();
    fs::remove_all(folder);
}

// The managers' first values, stored one after another during the start, are one write at its end,
// which holds all of them.
TEST(ActionSaves, TheStartWritesTheSaveOnceWhenTheGameHasStarted) {
    auto content = tavrin::test::MakeRaceContent("action-saves", TAVRIN_ASSET_DIR, 60.f);
    int writesWhileStarting = 0;
    std::size_t keysInMemory = 0, keysOnDisk = 0;  // at the first write
    bool started = false;
    auto onStarted = Tavrin::Events::ApplicationStarted.Add([&] { started = true; });
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.races = 1;
    options.assetDir = content.assets();
    options.dataDir = content.data();
    options.logLevel = "warn";
    testing::internal::CaptureStdout();
    const int code = app::Run(options, [&](app::Session&) {
        StorageManager::SetOnWrite([&] {
            // Counts only writes that come before ApplicationStarted has set the flag.
            writesWhileStarting += !started;
            // Only the first write is measured; once keysInMemory is set, later ones leave both
            // sizes alone.
            if (keysInMemory > 0) return;
            keysInMemory = StorageManager::store().size();
            keysOnDisk = engine::prefs::PrefsStore(content.data()).size();
        });
    });
    const std::string out = testing::internal::GetCapturedStdout();
    StorageManager::SetOnWrite({});
    Tavrin::Events::ApplicationStarted -= onStarted;
    tavrin::test::EndGameRun();
    fs::remove_all(content.root);

    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(writesWhileStarting, 0);
    EXPECT_GT(keysInMemory, 10u) << "the start stores the missions, the skins and the timers";
    // Equal sizes show that the first write left no stored key behind.
    EXPECT_EQ(keysOnDisk, keysInMemory);
}

}  // namespace
