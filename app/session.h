#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/action_saves.h"
#include "app/autoplay.h"
#include "app/frame_budget.h"
#include "app/options.h"
#include "app/play_log.h"
#include "app/race_capture.h"
#include "app/race_watchdog.h"
#include "app/save_guard.h"
#include "app/screenshot_scene.h"
#include "app/track_screenshot.h"
#include "engine/assets/asset_store.h"
#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "engine/native/ui_ad_overlay.h"
#include "engine/prefs/folder_lock.h"

namespace app {

// What one run of the game owns, from the asset store to the race helpers, and what the options
// came to. Members are built in the order they are declared and go in reverse: the renderer shuts
// down before the loop, the world and the asset store.
struct Session {
    explicit Session(const Options& runOptions) : options(runOptions) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Options& options;
    bool headless = false;  // no window: a fixed frame time and a null sound device
    bool autoplay = false;  // headless without a scripted tap: the game plays itself
    int races = 0;          // races the autoplay plays
    std::uint64_t seed = 0;
    std::filesystem::path assetFolder;
    // Held for the whole run, so a second copy on the same save folder refuses to start.
    std::optional<engine::prefs::FolderLock> dataLock;
    // Why this copy must not play (another copy holds the save); empty when it may.
    std::string refusal;

    std::optional<engine::assets::AssetStore> assets;
    std::optional<engine::World> world;
    // Refuses the saves this copy may not make and tells the player when progress is not kept.
    std::optional<SaveGuard> saveGuard;
    std::unique_ptr<engine::Platform> platform;
    engine::LoopSettings settings;
    std::optional<engine::MainLoop> loop;
    std::unique_ptr<Autoplay> pilot;
    std::unique_ptr<RendererHost> renderer;
    engine::native::UiAdOverlay adOverlay;
    std::optional<TrackScreenshot> screenshot;
    std::unique_ptr<RaceCapture> capture;
    std::unique_ptr<RaceWatchdog> watchdog;
    std::unique_ptr<ActionSaves> actionSaves;
    std::unique_ptr<PlayLog> playLog;
    std::unique_ptr<FrameBudget> frameBudget;

    bool started = false;  // the director's walk has reached the first scene
};

}  // namespace app
